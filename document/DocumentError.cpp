/*
 * Composes the message from whichever parts are present and also keeps the parts, so
 * saveItemDatabase can rethrow a writer's error with its file added.
 */
#include "document/DocumentError.h"

#include <utility>

namespace letrova {

namespace {

std::string composeMessage(const std::string& file, int line, const std::string& element, const std::string& problem) {
  std::string message;
  if (!file.empty()) {
    message += file;
    if (line > 0) message += ":" + std::to_string(line);
    message += ": ";
  }
  if (!element.empty()) message += element + ": ";
  message += problem;
  return message;
}

}  // namespace

// The base is initialised before the members, so composeMessage reads the strings before they are
// moved from.
DocumentError::DocumentError(std::string file, int line, std::string element, std::string problem)
    : std::runtime_error(composeMessage(file, line, element, problem)),
      m_file(std::move(file)),
      m_line(line),
      m_element(std::move(element)),
      m_problem(std::move(problem)) {}

}  // namespace letrova
