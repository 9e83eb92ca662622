#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

}  // namespace letrova
