#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace letrova {

// A program started with an argument vector, never through a shell, so that every argument reaches it as one
// argument whatever characters it holds. The UI thread never waits for it: poll() once a frame until it is done.
class ChildProcess {
 public:
  enum class Output {
    Inherit,  // the child writes to our standard output
    Capture,  // the child's standard output is collected into output()
  };

  // Starts the program argv[0], looked up on PATH, with argv as its arguments and standard input from /dev/null.
  // Throws DeviceError naming the program when it cannot be started (not installed, not executable).
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, Output output);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Reaps the child if it has ended; a child still running is left to finish on its own.
  ~ChildProcess();

  // Collects pending output and reports, without waiting, whether the child has ended.
  bool poll();
  // Waits for the end of the child and returns exitStatus(). For tests and shutdown, never on a frame.
  int wait();
  // Asks the child to end (SIGTERM) and waits for it.
  void terminate();

  bool finished() const { return m_finished; }
  // The exit code, or 128 + the signal number when a signal ended it; meaningful once finished.
  int exitStatus() const { return m_exitStatus; }
  // What the child wrote to its standard output, with Output::Capture.
  const std::string& output() const { return m_output; }
  const std::string& program() const { return m_program; }

 private:
  ChildProcess(pid_t pid, int outputFd, std::string program);
  void drain();
  void finish(int status);

  pid_t m_pid;
  int m_outputFd;
  std::string m_program;
  std::string m_output;
  bool m_finished = false;
  int m_exitStatus = -1;
};

}  // namespace letrova
