#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace letrova {

class App;

// Where the executable was built from: the compiled-in defaults it needs at run time.
struct BuildInfo {
  std::string version;
  // The screens/ folder: an installed one beside the program, else the source tree's (--screens overrides it).
  std::filesystem::path screensFolder;
};

// A file dropped on the window: a font file joins the font list (and the selected text), as a picked one; a
// picture is a photo for a new layer while the editor is open (through the crop screen, as a picked one); elsewhere
// a toast says where photos go.
void dropFile(App& app, const std::string& path);

// The whole executable: reads the arguments (without the program name), runs a subcommand, prints help or the
// version, or starts the app; returns the exit status (0 success, 1 a failure, 2 a usage mistake). Messages go to
// err, dumps and help to out.
int runLetrova(const std::vector<std::string>& arguments, const BuildInfo& build, std::ostream& out, std::ostream& err);

}  // namespace letrova
