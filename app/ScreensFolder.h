#pragma once

// Where the app finds its screen description (and the packaged assets in it): beside an installed executable, in
// the prefix it was installed into (PREFIX/bin/letrova finds PREFIX/share/letrova/screens), else in the source
// tree it was built from, so that the app runs from the build tree while developing and from any prefix once
// installed, moved along with its prefix.

#include <filesystem>

namespace letrova {

// The folder below a prefix that holds the installed screens.
inline constexpr const char* kInstalledScreens = "share/letrova/screens";

// The screens beside executable (the program's own path), when main.xml is there; otherwise buildTreeScreens.
std::filesystem::path screensFolderFor(const std::filesystem::path& executable,
                                       const std::filesystem::path& buildTreeScreens);

// The path of the running program (from /proc/self/exe), or empty when the system does not say.
std::filesystem::path runningExecutable();

}  // namespace letrova
