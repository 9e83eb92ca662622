#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// A script that cannot go on: the script file, the line (1-based; 0 for the file as a whole) and what failed.
// what() is "file:line: problem".
class DriverError : public std::runtime_error {
 public:
  DriverError(std::string file, int line, std::string problem);

  const std::string& file() const { return m_file; }
  int line() const { return m_line; }
  const std::string& problem() const { return m_problem; }

 private:
  std::string m_file;
  int m_line;
  std::string m_problem;
};

}  // namespace letrova
