#include "platform/geometry/Color.h"

#include <algorithm>
#include <cmath>

namespace letrova {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  if (text.empty() || text.front() != '#') {
    return std::nullopt;
  }
  text.remove_prefix(1);
  int digits[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i >= 8 || (digits[i] = hexDigit(text[i])) < 0) {
      return std::nullopt;
    }
  }
  std::uint8_t channel[4] = {0, 0, 0, 255};
  switch (text.size()) {
    case 3:
    case 4:
      for (std::size_t i = 0; i < text.size(); ++i) channel[i] = static_cast<std::uint8_t>(digits[i] * 17);
      break;
    case 6:
    case 8:
      for (std::size_t i = 0; i < text.size() / 2; ++i) {
        channel[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
      }
      break;
    default:
      return std::nullopt;
  }
  return fromBytes(channel[0], channel[1], channel[2], channel[3]);
}

std::uint8_t Color::toByte(float channel) {
  // NaN compares false and ends up as 0 rather than as an undefined conversion.
  const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

std::string Color::toHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float ch : {r, g, b, a}) {
    const std::uint8_t v = toByte(ch);
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

}  // namespace letrova
