/*
 * Converts between bytes and lower-case hexadecimal text so that tests can write binary vectors as
 * readable strings. arrayFromHex builds on fromHex and adds a fixed size.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace letrova::testing {

// The bytes written as hexadecimal digits ("6bc1be..."), for known-answer vectors.
inline std::vector<std::uint8_t> fromHex(std::string_view hex) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::invalid_argument("not a lower-case hexadecimal digit");
  };
  std::vector<std::uint8_t> bytes;
  // Two digits make a byte, the high one first: "6b" is 6 * 16 + 11 = 107. Writing i + 1 on the
  // left avoids size() - 1, which would wrap around for an empty text.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  }
  return bytes;
}

inline std::string toHex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

template <std::size_t N>
std::array<std::uint8_t, N> arrayFromHex(std::string_view hex) {
  const std::vector<std::uint8_t> bytes = fromHex(hex);
  // Without this check a longer text would be copied past the end of the array and a shorter one
  // would leave zeros.
  if (bytes.size() != N) throw std::invalid_argument("wrong number of hexadecimal digits");
  std::array<std::uint8_t, N> result{};
  std::copy(bytes.begin(), bytes.end(), result.begin());
  return result;
}

}  // namespace letrova::testing
