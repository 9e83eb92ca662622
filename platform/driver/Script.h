#pragma once

// A driver script (docs/driver.md): one command a line, words separated by spaces or tabs, double quotes around a
// word with spaces (inside them \" \\ \n \t stand for ", \, a line break and a tab). A line whose first word starts
// with '#' is a comment, and so is the rest of a line from a word that is just "#" or starts with "# ".
// A '#' that starts a longer word ("#FF0000") is part of that word.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

// One command: its line in the script and its words (the command name first).
struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;
};

struct Script {
  // The script's name in messages (its path, or "-" for standard input).
  std::string name;
  // Relative FILE arguments are taken from here (the script's folder; the working folder for standard input).
  std::filesystem::path folder;
  // The commands in order; blank and comment lines are left out.
  std::vector<ScriptCommand> commands;

  // Splits text into commands. Throws DriverError naming the line of an unterminated quote or a bad escape.
  static Script parse(std::string_view text, std::string name, std::filesystem::path folder);
  // Reads and splits a script file, or standard input for "-". Throws DriverError when it cannot be read.
  static Script load(const std::string& pathOrDash);
};

}  // namespace letrova
