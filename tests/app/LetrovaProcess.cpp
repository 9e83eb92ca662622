/*
 * Runs a program to its end and hands back its exit code and what it wrote. Standard input, output
 * and error go through files in the work folder, not pipes, so a child that writes a lot cannot
 * block on an unread pipe. runLetrova fills in the built executable and leaves the rest to
 * runProgram. The file names are fixed, so a later run in the same folder replaces the earlier
 * captures, and two runs must not share a folder at once.
 */
#include "LetrovaProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace letrova::test {

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProcessResult runLetrova(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
                         const std::string& input) {
  return runProgram(LETROVA_EXECUTABLE, arguments, workFolder, input);
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workFolder, const std::string& input) {
  const std::filesystem::path inPath = workFolder / ".stdin";
  const std::filesystem::path outPath = workFolder / ".stdout";
  const std::filesystem::path errPath = workFolder / ".stderr";
  // The temporary stream closes at the end of this statement, so the input is fully written before
  // the child opens it.
  std::ofstream(inPath, std::ios::binary) << input;

  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> raw;
  // The pointers lead into argv's strings, so argv must stay unchanged until the spawn.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  // The app's storage goes to the work folder, never to the real home.
  std::vector<std::string> environment;
  // The inherited entries are dropped, not just followed by new ones, because with duplicates a
  // lookup may find the old value.
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0) environment.emplace_back(entry);
  }
  const std::filesystem::path home = workFolder / ".home";
  std::filesystem::create_directories(home);
  environment.push_back("HOME=" + home.string());
  environment.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
  environment.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  std::vector<char*> rawEnvironment;
  for (std::string& e : environment) rawEnvironment.push_back(e.data());
  rawEnvironment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added: the three files are opened before the folder
  // changes, so a relative workFolder still resolves from the caller's folder.
  posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), rawEnvironment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(pid, &status, 0);

  ProcessResult result;
  // A child killed by a signal reports 128 plus its number, as shells do: signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readAll(outPath);
  result.err = readAll(errPath);
  return result;
}

}  // namespace letrova::test
