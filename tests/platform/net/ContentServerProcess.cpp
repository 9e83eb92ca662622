#include "tests/platform/net/ContentServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace letrova {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Spawned {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

// Starts the server with its standard output (and, when wanted, its standard error) on pipes.
Spawned spawnServer(const std::vector<std::string>& arguments, bool captureErrors) {
  int out[2];
  int err[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0 || (captureErrors && pipe2(err, O_CLOEXEC) != 0)) {
    throw std::runtime_error("content server: no pipe");
  }
  std::vector<std::string> all{LETROVA_CONTENT_SERVER};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  Spawned spawned;
  spawned.pid = fork();
  if (spawned.pid == 0) {
    // In the child only calls that are safe after fork. The server also ends when the test process dies
    // (a crashed test must not leave servers behind).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(out[1], STDOUT_FILENO);
    if (captureErrors) {
      dup2(err[1], STDERR_FILENO);
    }
    execv(LETROVA_CONTENT_SERVER, argv.data());
    _exit(127);
  }
  close(out[1]);
  if (captureErrors) {
    close(err[1]);
  }
  if (spawned.pid < 0) {
    close(out[0]);
    if (captureErrors) {
      close(err[0]);
    }
    throw std::runtime_error(std::string("content server: cannot start ") + LETROVA_CONTENT_SERVER);
  }
  spawned.out = out[0];
  spawned.err = err[0];
  return spawned;
}

// Reads what fd holds until end of file, or until the time is up.
void readAvailable(int fd, std::string& into, SteadyClock::time_point until, bool stopAtNewline) {
  char buffer[4096];
  while (SteadyClock::now() < until) {
    if (stopAtNewline && into.find('\n') != std::string::npos) {
      return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(std::max<long>(1, left.count())));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return;
    }
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      return;
    }
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) {
    return WEXITSTATUS(waitStatus);
  }
  return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

// Waits up to limit for pid to end; kills it when it does not. Returns its status.
int reap(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = SteadyClock::now() + limit;
  int waitStatus = 0;
  do {
    if (waitpid(pid, &waitStatus, WNOHANG) == pid) {
      return statusOf(waitStatus);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (SteadyClock::now() < until);
  kill(pid, SIGKILL);
  waitpid(pid, &waitStatus, 0);
  return statusOf(waitStatus);
}

}  // namespace

ContentServerProcess::ContentServerProcess(const std::vector<std::string>& arguments) {
  const Spawned spawned = spawnServer(arguments, false);
  m_pid = spawned.pid;
  m_stdout = spawned.out;
  std::string firstLine;
  readAvailable(m_stdout, firstLine, SteadyClock::now() + kStartLimit, true);
  const std::string prefix = "listening http://127.0.0.1:";
  if (firstLine.rfind(prefix, 0) != 0 || firstLine.find('\n') == std::string::npos) {
    const int status = stop(SIGKILL);
    throw std::runtime_error("content server did not report its address (status " + std::to_string(status) +
                             ", output \"" + firstLine + "\")");
  }
  m_port = std::stoi(firstLine.substr(prefix.size()));
  m_baseUrl = "http://127.0.0.1:" + std::to_string(m_port);
}

ContentServerProcess::~ContentServerProcess() { stop(SIGTERM); }

int ContentServerProcess::stop(int signal) {
  if (m_pid > 0) {
    kill(m_pid, signal);
    m_exitStatus = reap(m_pid, kStopLimit);
    m_pid = -1;
    close(m_stdout);
    m_stdout = -1;
  }
  return m_exitStatus;
}

ContentServerProcess::Outcome ContentServerProcess::run(const std::vector<std::string>& arguments,
                                                        std::chrono::milliseconds limit) {
  const Spawned spawned = spawnServer(arguments, true);
  Outcome outcome;
  const auto until = SteadyClock::now() + limit;
  // The outputs are small; read them in turn until both pipes close or the time is up.
  readAvailable(spawned.out, outcome.standardOutput, until, false);
  readAvailable(spawned.err, outcome.standardError, until, false);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
  outcome.exitStatus = reap(spawned.pid, std::max(left, std::chrono::milliseconds(1000)));
  close(spawned.out);
  close(spawned.err);
  return outcome;
}

}  // namespace letrova
