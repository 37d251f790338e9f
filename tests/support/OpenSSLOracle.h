#pragma once

// OpenSSL's AES-128-ECB, padding off: an independent implementation to
// compare against.

#include <string>
#include <string_view>

namespace oracle {

// key: 16 bytes; data: whole blocks.
std::string EncryptECB(std::string_view key, std::string_view data);
std::string DecryptECB(std::string_view key, std::string_view data);

}  // namespace oracle
