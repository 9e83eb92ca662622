#include "platform/device/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device/DeviceError.h"

extern char** environ;

namespace letrova {

namespace {

// Owns the posix_spawn attribute and file-action objects for the duration of one start.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv, Output output) {
  if (argv.empty() || argv.front().empty()) throw DeviceError("cannot start a program without a name");
  const std::string& program = argv.front();

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The child starts with an empty signal mask and default SIGPIPE, whatever the app set for itself.
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&setup.attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&setup.attributes, &signals);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  int pipeFds[2] = {-1, -1};
  if (output == Output::Capture) {
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      throw DeviceError("cannot start " + program + ": no pipe: " + std::strerror(errno));
    }
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDOUT_FILENO);
  }

  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, arguments.data(), environ);
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  if (error != 0) {
    if (pipeFds[0] >= 0) ::close(pipeFds[0]);
    throw DeviceError("cannot start " + program + ": " + std::strerror(error));
  }
  if (pipeFds[0] >= 0) ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeFds[0], program));
}

ChildProcess::ChildProcess(pid_t pid, int outputFd, std::string program)
    : m_pid(pid), m_outputFd(outputFd), m_program(std::move(program)) {}

ChildProcess::~ChildProcess() {
  if (!m_finished) poll();
  if (m_outputFd >= 0) ::close(m_outputFd);
}

void ChildProcess::drain() {
  if (m_outputFd < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(m_outputFd, buffer, sizeof buffer);
    if (got > 0) {
      m_output.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {  // the child closed its end
      ::close(m_outputFd);
      m_outputFd = -1;
    }
    return;  // EAGAIN: nothing more for now
  }
}

void ChildProcess::finish(int status) {
  m_finished = true;
  m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  // Whatever the child wrote before it ended is in the pipe now. Reading stays non-blocking: a program it started
  // may still hold the pipe open.
  drain();
}

bool ChildProcess::poll() {
  if (m_finished) return true;
  drain();
  int status = 0;
  const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
  if (done == m_pid) {
    finish(status);
  } else if (done < 0 && errno != EINTR) {
    m_finished = true;  // not our child any more (reaped elsewhere); nothing to wait for
  }
  return m_finished;
}

int ChildProcess::wait() {
  while (!m_finished) {
    // Read while waiting so that a child writing more than a pipe holds cannot block forever.
    drain();
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, m_outputFd >= 0 ? WNOHANG : 0);
    if (done == m_pid) {
      finish(status);
    } else if (done < 0 && errno != EINTR) {
      m_finished = true;
    } else if (done == 0) {
      ::usleep(1000);
    }
  }
  return m_exitStatus;
}

void ChildProcess::terminate() {
  if (m_finished || poll()) return;
  ::kill(m_pid, SIGTERM);
  wait();
}

}  // namespace letrova
