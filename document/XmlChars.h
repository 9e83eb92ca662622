#pragma once

#include <optional>
#include <string>
#include <string_view>

// Character rules the document writer and reader share (internal to the document library).
namespace letrova::xmlchars {

// Why text cannot be carried by an XML 1.0 document (not UTF-8, or a character such as U+0001 or U+FFFE that XML
// forbids even as a reference), or nullopt when it can.
std::optional<std::string> textProblem(std::string_view text);

// Text escaped for element content: "&", "<", ">" as entity references, and carriage return as "&#xD;" so that a
// reader's line-end normalisation does not turn it into a line feed.
std::string escapeContent(std::string_view text);

}  // namespace letrova::xmlchars
