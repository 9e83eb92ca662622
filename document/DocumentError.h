#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// A creation document that cannot be read or written. The message names the file (when there is one), the line
// (1-based, 0 when it does not apply) and the element path, as "FILE:LINE: ELEMENT: what went wrong".
class DocumentError : public std::runtime_error {
 public:
  DocumentError(std::string file, int line, std::string element, std::string problem);

  // The file involved, or empty when the document was not tied to a file.
  const std::string& file() const { return m_file; }
  // The 1-based line of the problem in the file, or 0.
  int line() const { return m_line; }
  // The path of the element involved ("/ItemDatabase/Data/ItemEntry[1]/bgColor"), or empty.
  const std::string& element() const { return m_element; }
  // The problem alone, without file, line or element.
  const std::string& problem() const { return m_problem; }

 private:
  std::string m_file;
  int m_line;
  std::string m_element;
  std::string m_problem;
};

}  // namespace letrova
