#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace letrova {

// The real letrova-content-server binary run as a child process for a test: started on port 0, its address read
// from the first line of its standard output, stopped with a signal. Every wait is bounded.
class ContentServerProcess {
 public:
  // Starts the server with arguments (after the program name) and waits up to kStartLimit for its address line.
  // Throws std::runtime_error with the server's output when it does not come.
  explicit ContentServerProcess(const std::vector<std::string>& arguments);
  // Stops the server if still running.
  ~ContentServerProcess();

  ContentServerProcess(const ContentServerProcess&) = delete;
  ContentServerProcess& operator=(const ContentServerProcess&) = delete;

  // Sends signal, waits up to kStopLimit for the exit (then kills) and returns the exit status, or 128 + the
  // signal number when a signal ended it. Later calls return the same status.
  int stop(int signal);

  // "http://127.0.0.1:PORT"
  const std::string& baseUrl() const { return m_baseUrl; }
  int port() const { return m_port; }
  pid_t pid() const { return m_pid; }

  struct Outcome {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
  };
  // Runs the server to its end (for --help and refused arguments), killing it after limit.
  static Outcome run(const std::vector<std::string>& arguments, std::chrono::milliseconds limit);

  static constexpr std::chrono::seconds kStartLimit{10};
  static constexpr std::chrono::seconds kStopLimit{5};

 private:
  pid_t m_pid = -1;
  int m_stdout = -1;
  int m_exitStatus = -1;
  int m_port = 0;
  std::string m_baseUrl;
};

}  // namespace letrova
