#pragma once

#include <optional>
#include <string>
#include <string_view>

// Character rules the document writer and reader share (internal to the document library).
namespace letrova::xmlchars {

// Why text cannot be carried by an XML 1.0 document (not UTF-8, or a character such as U+0001 or U+FFFE that XML
// forbids even as a reference), or nullopt when it can.
std::optional<std::string> textProblem(std::string_view text);

// A place in a document's bytes that the reader refuses, and why.
struct MarkupProblem {
  std::size_t offset;   // byte offset of the reference or declaration
  std::string problem;  // what is wrong, as a sentence part ("the entity reference &nbsp; is not ...")
};

// The first reference or declaration outside comments, CDATA sections and processing instructions that a creation
// document may not hold: a DOCTYPE (documents declare nothing, so no entity can be defined or expanded), an entity
// reference other than the five predefined ones, an "&" that starts no reference, or a character reference to a
// character XML cannot carry (&#0; would otherwise cut the text short where the parser stores it). nullopt when
// there is none.
std::optional<MarkupProblem> markupProblem(std::string_view xml);

// Text escaped for element content: "&", "<", ">" as entity references, and carriage return as "&#xD;" so that a
// reader's line-end normalisation does not turn it into a line feed.
std::string escapeContent(std::string_view text);
// The same, appended to out.
void appendEscapedContent(std::string& out, std::string_view text);

}  // namespace letrova::xmlchars
