/*
 * Turns the program's own path into a screens folder; the error_code overloads make a failed
 * lookup end in the build tree's screens instead of an exception.
 */
#include "app/ScreensFolder.h"

#include <system_error>

namespace letrova {

namespace fs = std::filesystem;

fs::path screensFolderFor(const fs::path& executable, const fs::path& buildTreeScreens) {
  if (executable.empty()) return buildTreeScreens;
  // PREFIX/bin/letrova: the prefix is two levels up from the program.
  const fs::path installed = executable.parent_path().parent_path() / kInstalledScreens;
  std::error_code error;
  // Tests for the file, so a folder without main.xml is passed over.
  if (fs::is_regular_file(installed / "main.xml", error)) return installed;
  return buildTreeScreens;
}

fs::path runningExecutable() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self;
}

}  // namespace letrova
