/*
 * Converts colours between text and float channels. Both parsers reduce their input to bytes and
 * finish in fromBytes, with parseHtml passing anything that starts with "#" to parse, while toHex
 * goes the other way through toByte.
 */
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
    // The bound is tested before the store, so a ninth character ends the parse instead of writing
    // past digits.
    if (i >= 8 || (digits[i] = hexDigit(text[i])) < 0) {
      return std::nullopt;
    }
  }
  // Alpha starts at 255, so the forms with three or six digits come out opaque.
  std::uint8_t channel[4] = {0, 0, 0, 255};
  switch (text.size()) {
    case 3:
    case 4:
      // Times 17 repeats the digit: A is 10, and 10 * 17 = 170 = 0xAA.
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

std::optional<Color> Color::parseHtml(std::string_view text) {
  if (!text.empty() && text.front() == '#') return parse(text);
  struct Named {
    std::string_view name;
    std::uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
      {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
      {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
      {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
      {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
      {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
  };
  for (const Named& named : kNames) {
    // Equal lengths keep named.name[i] in range below and rule out prefix matches.
    if (named.name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      // Only the input is lowered, and only A to Z, so names in the table must be lower case.
      const char ch = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
      same = ch == named.name[i];
    }
    if (same) {
      // Each cast keeps the low 8 bits: for orange, 0xFFA500 >> 8 is 0xFFA5, which becomes 0xA5.
      return fromBytes(static_cast<std::uint8_t>(named.rgb >> 16), static_cast<std::uint8_t>(named.rgb >> 8),
                       static_cast<std::uint8_t>(named.rgb));
    }
  }
  return std::nullopt;
}

std::uint8_t Color::toByte(float channel) {
  // NaN compares false and ends up as 0 rather than as an undefined conversion.
  const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
  // lround takes halves away from zero: 0.5 gives 127.5 and so 128.
  return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

std::string Color::toHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float ch : {r, g, b, a}) {
    const std::uint8_t v = toByte(ch);
    // High digit first, and always two per channel: 10 gives "0A".
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

}  // namespace letrova
