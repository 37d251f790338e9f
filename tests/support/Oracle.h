#pragma once

// AES-128-ECB, padding off, from an implementation independent of ours:
// OpenSSL's where the build has it, else a textbook one written from FIPS-197
// (OracleTextbook.cpp), itself held to the published vectors.

#include <string>
#include <string_view>

namespace oracle {

// key: 16 bytes; data: whole blocks.
std::string EncryptECB(std::string_view key, std::string_view data);
std::string DecryptECB(std::string_view key, std::string_view data);

}  // namespace oracle
