/*
 * Turns byte offsets into one-based lines and columns, either by counting from the start of the
 * text or by searching line starts collected once.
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

LineStarts::LineStarts(std::string_view text) : m_size(text.size()) {
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    m_starts.push_back(i + 1);
  }
}

std::size_t LineStarts::lineAt(std::size_t offset) const {
  const std::size_t end = std::min(offset, m_size);
  return 1 + static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), end) - m_starts.begin());
}

}  // namespace letrova
