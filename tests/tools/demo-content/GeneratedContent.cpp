/*
 * Runs the content generator for the tests and lets them share one result. The first call of
 * generatedContent() in a process takes a file lock, runs the generator only if the folder is
 * missing or older than the program, and remembers the path. Other processes wait at the lock and
 * then find the folder fresh.
 */
#include "tests/tools/demo-content/GeneratedContent.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/device/ChildProcess.h"

namespace letrova::testing {
namespace {

namespace fs = std::filesystem;

// Holds an exclusive lock on a file for as long as it lives.
class FileLock {
 public:
  explicit FileLock(const fs::path& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + path.string());
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Closing the descriptor releases the lock, as the system also does when the process dies.
  ~FileLock() { ::close(m_fd); }

 private:
  int m_fd;
};

bool isFresh(const fs::path& folder) {
  std::error_code error;
  const auto made = fs::last_write_time(folder / ".letrova-demo-content", error);
  // A missing marker file, as before the first run, counts as not fresh.
  if (error) return false;
  return made >= fs::last_write_time(LETROVA_DEMO_CONTENT_PROGRAM);
}

}  // namespace

ProgramRun runGenerator(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {LETROVA_DEMO_CONTENT_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto child = ChildProcess::start(argv, ChildProcess::Output::Capture);
  ProgramRun run;
  run.status = child->wait();
  run.output = child->output();
  return run;
}

const fs::path& generatedContent() {
  // If the lambda throws, the static stays uninitialised and the next call tries again.
  static const fs::path folder = [] {
    const fs::path root = fs::path(LETROVA_BINARY_DIR) / "tests" / "tools" / "demo-content";
    fs::create_directories(root);
    const fs::path out = root / "generated";
    // Must be taken before isFresh, or two processes could both generate into the same folder.
    FileLock lock(root / "generated.lock");
    if (!isFresh(out)) {
      const ProgramRun run = runGenerator({"--out", out.string()});
      if (run.status != 0)
        throw std::runtime_error("letrova-demo-content failed with status " + std::to_string(run.status) + ": " +
                                 run.output);
    }
    return out;
  }();
  return folder;
}

std::vector<std::string> filesBelow(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) names.push_back(fs::relative(item.path(), folder).string());
  }
  // Directory iteration has no fixed order, and callers compare these lists directly.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace letrova::testing
