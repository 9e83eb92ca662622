#pragma once

// Upper and lower case of UTF-8 text by Unicode's full case mapping (ICU): a letter may map to several ("ß" to
// "SS", "ﬁ" to "FI"), and the language's own rules apply (Turkish "i" to "İ", "I" to "ı"). The language is a BCP 47
// tag; empty takes the environment's locale. Bytes that are not UTF-8 pass through unchanged.

#include <string>
#include <string_view>

namespace letrova {

std::string upperCaseText(std::string_view text, std::string_view language = {});
std::string lowerCaseText(std::string_view text, std::string_view language = {});

}  // namespace letrova
