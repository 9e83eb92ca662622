#pragma once

#include <string>
#include <string_view>

namespace letrova {

// Percent-encodes text byte by byte (UTF-8 stays UTF-8): letters, digits, "-._~" (the unreserved characters of
// RFC 3986) and the characters of alsoKept stay; every other byte becomes %XX in upper-case hexadecimal.
std::string percentEncoded(std::string_view text, std::string_view alsoKept = {});

}  // namespace letrova
