#include "platform/driver/DriverError.h"

namespace letrova {

DriverError::DriverError(std::string file, int line, std::string problem)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem),
      m_file(std::move(file)),
      m_line(line),
      m_problem(std::move(problem)) {}

}  // namespace letrova
