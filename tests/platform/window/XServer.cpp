#include "tests/platform/window/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace letrova::test {

namespace {

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

std::unique_ptr<XServer> XServer::start(std::string& whyNot) {
  int fds[2];
  if (pipe(fds) != 0) {
    whyNot = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // Xvfb writes the display number it chose to the descriptor given with -displayfd.
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // Quiet: the server's own messages would only clutter the test output. Its standard output goes too, so that a
  // server left behind by a test process that died never holds the test runner's pipe open (a hang, not a failure).
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    whyNot = std::string("cannot start Xvfb: ") + std::strerror(spawned);
    return nullptr;
  }
  std::string number;
  pollfd waiting{fds[0], POLLIN, 0};
  for (;;) {
    if (poll(&waiting, 1, 15000) <= 0) break;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    stop(pid);
    whyNot = "Xvfb started but announced no display";
    return nullptr;
  }
  return std::unique_ptr<XServer>(new XServer(pid, ":" + number));
}

XServer::~XServer() { stop(m_pid); }

}  // namespace letrova::test
