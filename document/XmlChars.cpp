/*
 * Guards both directions of the trip between stored texts and XML. On the way out, textProblem
 * scans a value and describes the first thing XML cannot carry; XmlLines::text in the writer calls
 * it before appendEscapedContent, which escapes without checking. On the way in, markupProblem
 * walks raw XML bytes and stops at the first DOCTYPE or refused reference, giving its byte offset.
 * Both directions share isAllowedCodePoint, so a character refused as text is also refused as a
 * numeric reference. No state is kept between calls.
 */
#include "document/XmlChars.h"

#include "platform/formats/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace letrova::xmlchars {

namespace {

// The gaps leave out the other control characters, the surrogates D800 to DFFF, and FFFE and FFFF.
bool isAllowedCodePoint(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::string describeCodePoint(std::uint32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

}  // namespace

std::optional<std::string> textProblem(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Most of a document is printable ASCII, which XML text always carries.
    if (const unsigned char c = static_cast<unsigned char>(text[i]); c >= 0x20 && c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceLength(text, i);
    // Must come before decoding: zero means no valid sequence starts here, and adding it to i
    // would never advance the loop.
    if (length == 0) return "is not valid UTF-8 at byte " + std::to_string(i);
    const std::uint32_t c = utf8CodePointAt(text, i);
    if (!isAllowedCodePoint(c)) return "holds the character " + describeCodePoint(c) + ", which XML text cannot carry";
    i += length;
  }
  return std::nullopt;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Why the reference starting with "&" at text[0] is refused, or nullopt when it is one XML and the document allow.
std::optional<std::string> referenceProblem(std::string_view text) {
  const std::size_t end = text.find(';');
  // Longest accepted reference: "&#x10FFFF;" or "&#1114111;"; leading zeros make longer ones legal but pointless.
  constexpr std::size_t kLongest = 32;
  // The search for ";" runs over all the remaining input, so a bare "&" may find one far away; the
  // limit keeps that text out of the message.
  if (end == std::string_view::npos || end > kLongest) return std::string("an \"&\" starts no reference");
  const std::string_view body = text.substr(1, end - 1);
  const std::string shown = "&" + std::string(body) + ";";
  if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") return std::nullopt;
  if (body.empty() || body.front() != '#')
    return "the entity reference " + shown + " is not one of the five XML predefines (amp, lt, gt, quot, apos)";
  // Only a lower-case x marks hexadecimal. In "&#X41;" the X is taken as a decimal digit and the
  // reference is malformed.
  const bool hex = body.size() > 1 && body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  std::uint32_t c = 0;
  bool valid = !digits.empty();
  for (char d : digits) {
    if (!(hex ? isHexDigit(d) : isDigit(d))) valid = false;
    if (!valid) break;
    const std::uint32_t value =
        isDigit(d) ? static_cast<std::uint32_t>(d - '0') : static_cast<std::uint32_t>((d | 0x20) - 'a' + 10);
    c = c * (hex ? 16 : 10) + value;
    // Stopping here keeps c from wrapping round to an allowed value: before each step c is at most
    // 0x10FFFF, and sixteen times that plus 15 still fits 32 bits.
    if (c > 0x10FFFF) break;
  }
  if (!valid) return "the character reference " + shown + " is malformed";
  if (!isAllowedCodePoint(c))
    return "the character reference " + shown + " names " + describeCodePoint(c) + ", which XML text cannot carry";
  return std::nullopt;
}

}  // namespace

std::optional<MarkupProblem> markupProblem(std::string_view xml) {
  // Sections whose content is not markup: references inside them are plain text.
  struct Skipped {
    std::string_view open;
    std::string_view close;
  };
  constexpr Skipped kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  std::size_t i = 0;
  while (i < xml.size()) {
    const char c = xml[i];
    if (c == '<') {
      const std::string_view rest = xml.substr(i);
      bool skipped = false;
      for (const auto& section : kSkipped) {
        if (rest.starts_with(section.open)) {
          // Starts after the opener so that its own dashes cannot serve as the close, as they
          // would in "<!-->".
          const std::size_t close = xml.find(section.close, i + section.open.size());
          if (close == std::string_view::npos) return std::nullopt;  // unterminated: the parser reports it
          i = close + section.close.size();
          skipped = true;
          break;
        }
      }
      // i already stands just past the section; the increment below would skip a character that
      // may be "<" or "&".
      if (skipped) continue;
      if (rest.starts_with("<!DOCTYPE") || rest.starts_with("<!doctype"))
        return MarkupProblem{i, "a DOCTYPE declaration; creation documents declare no document type or entities"};
    } else if (c == '&') {
      if (auto problem = referenceProblem(xml.substr(i))) return MarkupProblem{i, *problem};
    }
    ++i;
  }
  return std::nullopt;
}

std::string escapeContent(std::string_view text) {
  std::string out;
  appendEscapedContent(out, text);
  return out;
}

// A literal carriage return would be read back as a line feed, hence its reference. Quotes stay as
// they are, so the result suits element content, not attribute values. For "a<b", "a" and "&lt;"
// are appended at i = 1, run becomes 2, and the last append adds "b".
void appendEscapedContent(std::string& out, std::string_view text) {
  // The runs between characters to escape go in whole; one pass with no search per character.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '\r':
        entity = "&#xD;";
        break;
      default:
        continue;
    }
    out.append(text.substr(run, i - run));
    out += entity;
    run = i + 1;
  }
  out.append(text.substr(run));
}

}  // namespace letrova::xmlchars
