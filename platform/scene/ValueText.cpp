#include "platform/scene/ValueText.h"

#include <charconv>
#include <cmath>

namespace letrova {

std::string_view trimSpaces(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::optional<bool> parseBool(std::string_view text) {
  text = trimSpaces(text);
  if (text == "true" || text == "True" || text == "1") return true;
  if (text == "false" || text == "False" || text == "0") return false;
  return std::nullopt;
}

std::optional<int> parseInt(std::string_view text) {
  text = trimSpaces(text);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For "12px" the parse stops at "p", before the end, so the text is refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> parseFloat(std::string_view text) {
  text = trimSpaces(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan"; the finite test refuses them.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

namespace {

// Writes the shortest text of value into [at, end) and returns where it ends, at when it does not fit. A whole
// number below 10000 is written as an integer, which is quicker and the same text: its digits are shorter than any
// exponent form ("1e+04"). Zero takes the float path, which keeps the sign of -0.
char* writeFloat(char* at, char* end, float value) {
  if (value != 0.0f && std::fabs(value) < 10000.0f && std::trunc(value) == value) {
    const auto [stop, ec] = std::to_chars(at, end, static_cast<int>(value));
    return ec == std::errc() ? stop : at;
  }
  const auto [stop, ec] = std::to_chars(at, end, value);
  return ec == std::errc() ? stop : at;
}

}  // namespace

std::string formatFloat(float value) {
  char buffer[32];
  char* const end = writeFloat(buffer, buffer + sizeof buffer, value);
  return end != buffer ? std::string(buffer, end) : std::string("0");
}

std::string formatFloatList(std::initializer_list<float> values) {
  std::string out;
  out.reserve(16 * values.size());
  appendFloatList(out, values);
  return out;
}

void appendFloatList(std::string& out, std::initializer_list<float> values) {
  bool first = true;
  for (const float value : values) {
    if (!first) out += ',';
    first = false;
    char buffer[32];
    char* const end = writeFloat(buffer, buffer + sizeof buffer, value);
    if (end != buffer) {
      out.append(buffer, end);
    } else {
      out += '0';
    }
  }
}

// Empty pieces are kept: "a, ,b," gives "a", "", "b" and "".
std::vector<std::string_view> splitList(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  if (trimSpaces(text).empty()) return out;
  while (true) {
    const std::size_t at = text.find(separator);
    out.push_back(trimSpaces(text.substr(0, at)));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

}  // namespace letrova
