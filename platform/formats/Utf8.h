#pragma once

// UTF-8 as it comes from outside (a names file, a command line): checked, counted and cut by characters (code
// points), never by bytes.

#include <cstddef>
#include <string_view>

namespace letrova {

// The length in bytes of the well-formed UTF-8 sequence starting at text[at] (1 to 4), or 0 when it is not one
// (a stray continuation byte, a truncated sequence, an overlong form, an encoded surrogate, a value past U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);
// Whether text is well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view text);
// The number of code points in well-formed UTF-8 text.
std::size_t utf8Length(std::string_view text);
// The code point of the well-formed sequence starting at text[at].
char32_t utf8CodePointAt(std::string_view text, std::size_t at);

}  // namespace letrova
