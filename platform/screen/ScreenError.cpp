/*
 * Builds the one-line message of a screen error and keeps its parts for separate reading.
 */
#include "platform/screen/ScreenError.h"

namespace letrova {

namespace {

std::string placed(const std::string& file, int line, const std::string& nodePath, const std::string& problem) {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  if (!nodePath.empty()) out += "node '" + nodePath + "': ";
  return out + problem;
}

}  // namespace

// The base class is initialised before the members, so placed() reads the strings before std::move
// takes them.
ScreenError::ScreenError(std::string file, int line, std::string nodePath, std::string problem)
    : std::runtime_error(placed(file, line, nodePath, problem)),
      m_file(std::move(file)),
      m_line(line),
      m_nodePath(std::move(nodePath)),
      m_problem(std::move(problem)) {}

}  // namespace letrova
