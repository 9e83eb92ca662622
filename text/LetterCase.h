#pragma once

// Upper and lower case of UTF-8 text by the locale's case rules, character by character (one character maps to
// one character: "ß" stays "ß"). The locale is the environment's when it knows letters beyond ASCII, else the
// built-in UTF-8 locale; bytes that are not UTF-8 pass through unchanged.

#include <string>
#include <string_view>

namespace letrova {

std::string upperCaseText(std::string_view text);
std::string lowerCaseText(std::string_view text);

}  // namespace letrova
