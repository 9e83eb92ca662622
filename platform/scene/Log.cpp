/*
 * Passes log messages to a replaceable sink, with a standard error writer as the default.
 */
#include "platform/scene/Log.h"

#include <cstdio>

namespace letrova {

namespace {

void writeToStderr(LogLevel level, std::string_view message) {
  const std::string_view name = Log::levelName(level);
  // A string_view need not end in a null character, so the lengths are passed as precisions.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(message.size()),
               message.data());
}

}  // namespace

Log::Log() : m_sink(writeToStderr) {}

// Calling an empty std::function would throw std::bad_function_call, so write relies on this
// fallback.
void Log::setSink(Sink sink) { m_sink = sink ? std::move(sink) : Sink(writeToStderr); }

void Log::write(LogLevel level, std::string_view message) { m_sink(level, message); }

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
