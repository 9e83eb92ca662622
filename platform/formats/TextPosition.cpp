/*
 * Finds a line and column by counting newlines from the start of the text up to a byte offset.
 */
#include "platform/formats/TextPosition.h"

#include <algorithm>

namespace letrova {

TextPosition TextPosition::at(std::string_view text, std::size_t offset) {
  TextPosition position;
  const std::size_t end = std::min(offset, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

std::string TextPosition::describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace letrova
