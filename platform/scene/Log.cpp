/*
 * Passes each message to one replaceable sink, which is never left empty, so writing needs no
 * check.
 */
#include "platform/scene/Log.h"

#include <cstdio>

namespace letrova {

namespace {

void writeToStderr(LogLevel level, std::string_view message) {
  const std::string_view name = Log::levelName(level);
  // A string_view need not end in a null character, so both lengths are passed explicitly.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(message.size()),
               message.data());
}

}  // namespace

Log::Log() : m_sink(writeToStderr) {}

void Log::setSink(Sink sink) { m_sink = sink ? std::move(sink) : Sink(writeToStderr); }

void Log::write(LogLevel level, std::string_view message) { m_sink(level, message); }

void Log::write(const std::vector<LogLine>& lines) {
  for (const LogLine& line : lines) write(line.level, line.text);
}

Log Log::keepingIn(std::vector<LogLine>& lines) {
  Log log;
  // The text is copied because the view may not outlive the call; lines is captured by reference
  // and not owned.
  log.setSink([&lines](LogLevel level, std::string_view message) { lines.push_back({level, std::string(message)}); });
  return log;
}

std::string_view Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace letrova
