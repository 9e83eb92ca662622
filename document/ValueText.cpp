#include "document/ValueText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace letrova {

namespace {

constexpr int kNumberDigits = 7;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimXmlSpace(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// channel x 255, rounded to the nearest integer with halves to even, clamped to 0..255. Written out rather than left
// to std::nearbyint so that the floating-point rounding mode cannot change a stored colour.
int channelByte(float channel) {
  if (std::isnan(channel)) return 0;
  float scaled = std::clamp(channel * 255.0f, 0.0f, 255.0f);
  float whole = std::floor(scaled);
  float fraction = scaled - whole;
  int value = static_cast<int>(whole);
  if (fraction > 0.5f || (fraction == 0.5f && value % 2 != 0)) ++value;
  return value;
}

}  // namespace

std::string numberText(float value) {
  if (!std::isfinite(value))
    throw std::domain_error(std::string("number text: ") + (std::isnan(value) ? "NaN" : "an infinity") +
                            " cannot be stored as a number");
  if (value == 0.0f) return "0";  // also for -0, which is not a negative value
  // A whole number of at most seven digits is written as its digits, as the general format would: the quick way
  // for the positions and sizes most records hold.
  if (std::fabs(value) < 1e7f && std::trunc(value) == value) return std::to_string(static_cast<long>(value));
  // std::to_chars in general format is printf's "%.7g" in the "C" locale: trailing zeros dropped, exponent form
  // when the decimal exponent after rounding is below -4 or at least 7, two exponent digits at least.
  std::array<char, 32> buffer{};
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, kNumberDigits);
  std::string text(buffer.data(), result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

std::optional<float> parseNumberText(std::string_view text) {
  text = trimXmlSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // std::from_chars also takes "inf" and "nan"; a number text starts with a digit or the decimal point.
  if (text.empty() || !(isDigit(text.front()) || text.front() == '.')) return std::nullopt;
  const char* end = text.data() + text.size();
  float value = 0.0f;
  auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (result.ptr != end) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range is either too large (not a float) or too small (reads as zero or a subnormal).
    long double wide = 0.0L;
    auto wideResult = std::from_chars(text.data(), end, wide, std::chars_format::general);
    if (wideResult.ec != std::errc() || wideResult.ptr != end || !(std::fabs(wide) < 1.0L)) return std::nullopt;
    value = static_cast<float>(wide);
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string integerText(std::int32_t value) {
  std::array<char, 16> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::optional<std::int32_t> parseIntegerText(std::string_view text) {
  text = trimXmlSpace(text);
  // One sign at most, then digits; std::from_chars takes a "-" itself but not a "+".
  std::string_view digits = text;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    digits.remove_prefix(1);
    if (text.front() == '+') text = digits;
  }
  if (digits.empty() || !isDigit(digits.front())) return std::nullopt;
  const char* end = text.data() + text.size();
  std::int32_t value = 0;
  auto result = std::from_chars(text.data(), end, value, 10);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

std::string colorText(const Color& color) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(8);
  for (float channel : {color.r, color.g, color.b, color.a}) {
    int byte = channelByte(channel);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xF];
  }
  return text;
}

std::optional<Color> parseColorText(std::string_view text) {
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = hexValue(text[i]);
    int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

float normalisedAngle(float degrees) {
  // Worked in double so that the result is the exact difference rounded once to float.
  double a = degrees;
  return static_cast<float>(a - std::ceil(a / 360.0) * 360.0);
}

}  // namespace letrova
