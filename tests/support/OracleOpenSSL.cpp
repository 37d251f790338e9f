#include "Oracle.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace oracle {

namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::string Run(std::string_view key, std::string_view data, bool encrypt)
{
    if (key.size() != 16 || data.size() % 16 != 0)
        throw std::invalid_argument("oracle: 16-byte key and whole blocks only");
    const std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        throw std::runtime_error("oracle: set-up failed");
    std::string out(data.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), outBytes, &length, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + length, &tail) != 1)
        throw std::runtime_error("oracle: cipher failed");
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

}  // namespace

std::string EncryptECB(std::string_view key, std::string_view data)
{
    return Run(key, data, true);
}

std::string DecryptECB(std::string_view key, std::string_view data)
{
    return Run(key, data, false);
}

}  // namespace oracle
