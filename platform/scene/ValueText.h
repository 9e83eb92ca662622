#pragma once

// Text forms of the scalar values that fields, operation arguments and node attributes use.
// Numbers use "." as the decimal separator whatever the locale.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// "true"/"false" (also "True"/"False", "1"/"0"); nothing for anything else.
std::optional<bool> parseBool(std::string_view text);
// A decimal integer filling the whole text (surrounding spaces allowed); nothing otherwise or when out of range.
std::optional<int> parseInt(std::string_view text);
// A decimal or exponent float filling the whole text (surrounding spaces allowed); nothing otherwise.
std::optional<float> parseFloat(std::string_view text);
// The shortest text that reads back as the same float ("0.5", "1080", "1e-07").
std::string formatFloat(float value);
// The floats so written, separated by commas ("0.5,1080"), made in one piece.
std::string formatFloatList(std::initializer_list<float> values);
// The same text appended to out (no string of its own: what a long text written field by field wants).
void appendFloatList(std::string& out, std::initializer_list<float> values);
// Splits at every separator and trims spaces around each piece; empty text gives no pieces.
std::vector<std::string_view> splitList(std::string_view text, char separator = ',');
// The text without leading and trailing spaces, tabs and line breaks.
std::string_view trimSpaces(std::string_view text);

}  // namespace letrova
