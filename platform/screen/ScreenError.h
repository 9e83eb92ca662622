#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// A mistake in a screen description: the file, the line of the element at fault (1-based; 0 when the whole file
// is at fault), the path of the node being built ("/EditingScreen/CaptureObject"; "/" for the top level) and what
// is wrong. what() is "file:line: node 'path': problem".
class ScreenError : public std::runtime_error {
 public:
  ScreenError(std::string file, int line, std::string nodePath, std::string problem);

  const std::string& file() const { return m_file; }
  int line() const { return m_line; }
  const std::string& nodePath() const { return m_nodePath; }
  // The problem alone, without the place.
  const std::string& problem() const { return m_problem; }

 private:
  std::string m_file;
  int m_line;
  std::string m_nodePath;
  std::string m_problem;
};

}  // namespace letrova
