// Start-up of the letrova program against a hello-world C++ program (built beside this benchmark), started the same
// way in the same run, one after the other in each iteration.
//
// A start is timed from the spawn to the first line the program writes: hello world's greeting, the version line of
// `letrova --version`, and for the first frame the count that the headless driver's `frames-drawn` prints once
// `frames 1` has run (the real screens loaded, the start-up probe sent to a content server of the benchmark's own,
// the first frame laid out and drawn). What the program does after that line (its teardown) is not counted.
//
// Time: the first frame. Counters: firstFrameOfHello and versionOfHello (the medians of each iteration's ratio),
// firstFrameMs, versionMs, helloMs (medians), firstFrameCpuMs (the whole child's CPU time, teardown included).
//
// With LETROVA_STARTUP_BEFORE naming another letrova program (an older build, to show what a change gained), that
// program is started the same way in each iteration too: beforeFirstFrameOfHello and beforeVersionOfHello.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchHome.h"
#include "bench/BenchReference.h"
#include "tests/platform/net/ContentServerProcess.h"

extern char** environ;

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Start {
  double firstLineMs = 0;
  double cpuMs = 0;
  std::string firstLine;
};

// Runs argv to its end with its standard output on a pipe; the time is taken when its first line arrives.
Start runToFirstLine(const std::vector<std::string>& arguments) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const auto start = Clock::now();
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error(arguments.front() + ": cannot be started");
  }
  Start result;
  bool lineEnded = false;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < got && !lineEnded; ++i) {
      if (buffer[i] == '\n') {
        result.firstLineMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        lineEnded = true;
      } else {
        result.firstLine += buffer[i];
      }
    }
  }
  ::close(out[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !lineEnded) {
    throw std::runtime_error(arguments.front() + " " + arguments.back() + " failed (status " +
                             std::to_string(status) + ")");
  }
  result.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return result;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const fs::path folder = fs::path(std::getenv("HOME")) / "startup-bench";
  fs::create_directories(folder / "root");
  ContentServerProcess server(
      {"--root", (folder / "root").string(), "--port", "0", "--log", (folder / "server.log").string()});
  const std::string base = server.baseUrl() + "/";
  const fs::path script = folder / "first-frame.txt";
  std::ofstream(script) << "frames 1\nframes-drawn\n";
  const auto firstFrameOf = [&](const std::string& program) {
    return std::vector<std::string>{program,         "--headless",       "--script",   script.string(),
                                    "--content-url", base,               "--font-url", base + "fontserver/",
                                    "--ads-url",     base + "adserver/", "--probe-url", base + "probe.json"};
  };
  const std::vector<std::string> firstFrame = firstFrameOf(LETROVA_PROGRAM);
  const std::vector<std::string> version{LETROVA_PROGRAM, "--version"};
  const std::vector<std::string> hello{LETROVA_HELLO};
  const char* before = std::getenv("LETROVA_STARTUP_BEFORE");
  // The first start makes the storage folders; the measured ones are restarts, as a user's are.
  runToFirstLine(firstFrame);
  if (before) runToFirstLine(firstFrameOf(before));

  std::vector<double> firstFrameOfHello, versionOfHello, firstFrameMs, versionMs, helloMs, firstFrameCpuMs;
  std::vector<double> beforeFirstFrameOfHello, beforeVersionOfHello;
  for (auto _ : state) {
    const Start h = runToFirstLine(hello);
    const Start v = runToFirstLine(version);
    const Start f = runToFirstLine(firstFrame);
    if (f.firstLine != "1") {
      state.SkipWithError(("the first frame was not drawn: frames-drawn said '" + f.firstLine + "'").c_str());
      break;
    }
    if (before) {
      beforeVersionOfHello.push_back(runToFirstLine({before, "--version"}).firstLineMs / h.firstLineMs);
      beforeFirstFrameOfHello.push_back(runToFirstLine(firstFrameOf(before)).firstLineMs / h.firstLineMs);
    }
    state.SetIterationTime(f.firstLineMs / 1000.0);
    firstFrameOfHello.push_back(f.firstLineMs / h.firstLineMs);
    versionOfHello.push_back(v.firstLineMs / h.firstLineMs);
    firstFrameMs.push_back(f.firstLineMs);
    versionMs.push_back(v.firstLineMs);
    helloMs.push_back(h.firstLineMs);
    firstFrameCpuMs.push_back(f.cpuMs);
  }
  if (firstFrameMs.empty()) return;
  state.counters["firstFrameOfHello"] = median(firstFrameOfHello);
  state.counters["versionOfHello"] = median(versionOfHello);
  state.counters["firstFrameMs"] = median(firstFrameMs);
  state.counters["versionMs"] = median(versionMs);
  state.counters["helloMs"] = median(helloMs);
  state.counters["firstFrameCpuMs"] = median(firstFrameCpuMs);
  if (before) {
    state.counters["beforeFirstFrameOfHello"] = median(beforeFirstFrameOfHello);
    state.counters["beforeVersionOfHello"] = median(beforeVersionOfHello);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
