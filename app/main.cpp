// letrova: the name-art editor (see docs/driver.md for the flags and the headless driver).
#include <iostream>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "app/ScreensFolder.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const letrova::BuildInfo build{LETROVA_VERSION,
                                 letrova::screensFolderFor(letrova::runningExecutable(), LETROVA_SCREENS_DIR)};
  return letrova::runLetrova(arguments, build, std::cout, std::cerr);
}
