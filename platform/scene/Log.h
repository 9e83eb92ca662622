#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

enum class LogLevel { Info, Warning, Error };

// One logged message, kept (see Log::keepingIn).
struct LogLine {
  LogLevel level;
  std::string text;
};

// The app's log: messages with a level go to a sink, standard error unless redirected (tests capture it).
// One Log belongs to the App; libraries that log are given it. Never pass secrets to it.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // A log writing "[level] message" lines to standard error.
  Log();

  // Routes every later message to sink; an empty sink restores standard error.
  void setSink(Sink sink);

  void info(std::string_view message) { write(LogLevel::Info, message); }
  void warn(std::string_view message) { write(LogLevel::Warning, message); }
  void error(std::string_view message) { write(LogLevel::Error, message); }
  // Hands one message to the sink.
  void write(LogLevel level, std::string_view message);

  // Hands kept lines to the sink, in order.
  void write(const std::vector<LogLine>& lines);

  // A log that appends its messages to lines (which must outlive it): for work on a worker thread, where the
  // App's log must not be written; the UI thread hands the lines to the App's log afterwards (write(lines)).
  static Log keepingIn(std::vector<LogLine>& lines);

  // "info", "warning" or "error".
  static std::string_view levelName(LogLevel level);

 private:
  Sink m_sink;
};

}  // namespace letrova
