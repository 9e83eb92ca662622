#pragma once

#include <string>
#include <string_view>

namespace letrova {

// MD5 through OpenSSL's EVP interface, for names that other programs compute the same way (the shared thumbnail
// cache names a thumbnail by the MD5 of its picture's URI). Not for anything that must resist an attacker.
class Md5 {
 public:
  // The digest of the bytes of text as 32 lower-case hexadecimal digits.
  static std::string hex(std::string_view text);
};

}  // namespace letrova
