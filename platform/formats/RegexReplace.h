#pragma once

#include <string>
#include <string_view>

namespace letrova {

// Replaces every non-overlapping match of pattern in text with replacement, left to right, and returns the result.
// The engine is RE2 (linear time, no stack growth on long texts): patterns use its syntax, which covers the usual
// Perl forms ("<.*?>", "\\d+", "[^a-z]", "(?i)"); "." does not match a line feed. In replacement, "\\0" to "\\9"
// insert the match and its groups and "\\\\" a backslash; every other character is taken as it is. A pattern that
// does not compile or a replacement that names a missing group is a FormatError quoting the pattern and RE2's reason.
std::string regexReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace letrova
