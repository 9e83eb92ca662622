#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// A one-based line and column in a text, for error messages of the parsers.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;

  // The position of the byte at offset in text; an offset past the end gives the position just after the last byte.
  // Lines end at "\n"; columns count bytes.
  static TextPosition at(std::string_view text, std::size_t offset);

  // "line L, column C".
  std::string describe() const;
};

// The line numbers of a text's bytes, for a parser that names the line of many places in one text: the line starts
// are found once, so each look-up is a binary search rather than a count from the start.
class LineStarts {
 public:
  explicit LineStarts(std::string_view text);

  // The one-based line of the byte at offset, as TextPosition::at(text, offset).line.
  std::size_t lineAt(std::size_t offset) const;

 private:
  std::size_t m_size;
  // The offset just after each "\n".
  std::vector<std::size_t> m_starts;
};

}  // namespace letrova
