/*
 * Reads the arguments in one pass against a single flag table, which also supplies the flag
 * section of the usage text, so a flag's syntax, help and effect stay together. Each row's apply
 * function writes into AppOptions and returns an empty string on success; the first non-empty
 * message ends the pass and becomes the error. Rules that involve two flags wait until every
 * argument has been read. Look at subcommand and error before using options, which may be only
 * partly filled when either is set.
 */
#include "app/CommandLine.h"

#include <functional>
#include <string_view>

#include "platform/scene/ValueText.h"
#include "shell/ConfigurationFlags.h"

namespace letrova {

namespace {

struct FlagRow {
  std::string_view name;
  // Empty for a switch; otherwise the flag takes one value, named so in the usage text.
  std::string_view valueName;
  std::string_view help;
  // Applies the value; returns a message when the value is wrong.
  std::function<std::string(AppOptions&, const std::string&)> apply;
};

// Splits at the first 'x': "1080x1920" gives 1080 and 1920. Without an 'x' both halves stay empty
// and the value is refused like a bad number. Each side may run from 1 to 16384 inclusive, and
// options is written only after both have passed.
std::string parseScreenSize(AppOptions& options, const std::string& value) {
  const std::size_t x = value.find('x');
  const std::optional<int> width = x == std::string::npos ? std::nullopt : parseInt(value.substr(0, x));
  const std::optional<int> height = x == std::string::npos ? std::nullopt : parseInt(value.substr(x + 1));
  if (!width || !height || *width <= 0 || *height <= 0 || *width > 16384 || *height > 16384) {
    return "--screen wants WIDTHxHEIGHT in pixels (such as 1080x1920), not '" + value + "'";
  }
  options.screenSize = {static_cast<float>(*width), static_cast<float>(*height)};
  options.screenSizeGiven = true;
  return {};
}

std::string parseFrames(AppOptions& options, const std::string& value) {
  const std::optional<int> frames = parseInt(value);
  // Zero is refused because a frames value of 0 already means that no limit was given, which the
  // check at the end of parse relies on.
  if (!frames || *frames <= 0) return "--frames wants a positive number of frames, not '" + value + "'";
  options.frames = *frames;
  return {};
}

// Every flag of the executable, in the order --help lists them.
std::vector<FlagRow> makeFlags() {
  std::vector<FlagRow> table = {
      {"--help", "", "print this text and exit",
       [](AppOptions& o, const std::string&) { return o.help = true, std::string(); }},
      {"--version", "", "print the version and exit",
       [](AppOptions& o, const std::string&) { return o.version = true, std::string(); }},
      {"--list-operations", "", "print the controller's fields and operations with their parts and folders and exit",
       [](AppOptions& o, const std::string&) { return o.listOperations = true, std::string(); }},
      {"--headless", "", "run without a window, frame by frame as the script says",
       [](AppOptions& o, const std::string&) { return o.headless = true, std::string(); }},
      {"--script", "FILE", "the driver script to run (- for standard input); needs --headless",
       [](AppOptions& o, const std::string& v) { return o.script = v, std::string(); }},
      {"--screen", "WIDTHxHEIGHT", "the screen size in pixels (default 1080x1920)", parseScreenSize},
      {"--screens", "DIR", "the screen-description folder (default: the source tree's screens/)",
       [](AppOptions& o, const std::string& v) { return o.screensFolder = v, std::string(); }},
      {"--frames", "N", "with the window: close it after N frames", parseFrames},
      {"--window-shot", "FILE", "with the window: write what it showed last as PNG when it closes",
       [](AppOptions& o, const std::string& v) { return o.windowShot = v, std::string(); }},
  };
  // The configuration's own flags (server addresses, probe address, pass phrase file) follow.
  for (const ConfigurationFlag& f : ConfigurationFlags::flags()) {
    // A configuration flag's function knows only ConstOverrides, so this wrapper passes it that
    // member of the options. The function is captured by value and does not depend on the loop
    // variable.
    table.push_back({f.name, f.valueName, f.help,
                     [apply = f.apply](AppOptions& o, const std::string& v) { return apply(o.constOverrides, v); }});
  }
  return table;
}

// Built on the first call and constant afterwards, so parse can keep a pointer to a row while it
// reads the flag's value.
const std::vector<FlagRow>& flags() {
  static const std::vector<FlagRow> table = makeFlags();
  return table;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments, std::filesystem::path defaultScreensFolder) {
  CommandLine out;
  out.options.screensFolder = std::move(defaultScreensFolder);
  // A first word that is not a flag names a subcommand ("letrova doc FILE"); the launcher dispatches it.
  if (!arguments.empty() && arguments.front().rfind("-", 0) != 0) {
    out.subcommand = arguments;
    return out;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    // "--screen=800x600" becomes the name "--screen" and the value "800x600". Only the first '='
    // splits, so a value may contain more of them, and "--script=" counts as given with an empty
    // value.
    if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const FlagRow* flag = nullptr;
    for (const FlagRow& f : flags()) {
      if (f.name == name) flag = &f;
    }
    if (!flag) {
      out.error = "unknown argument '" + arguments[i] + "' (see --help)";
      return out;
    }
    // A switch must refuse "--headless=1" here, since its apply function ignores the value it is
    // passed.
    if (flag->valueName.empty()) {
      if (value) {
        out.error = name + " takes no value";
        return out;
      }
    } else if (!value) {
      if (i + 1 >= arguments.size()) {
        out.error = name + " needs " + std::string(flag->valueName);
        return out;
      }
      // The next argument is taken as it stands, even with a leading dash, which lets "--script -"
      // name standard input. Advancing i keeps it from being read as a flag in the next round.
      value = arguments[++i];
    }
    if (std::string problem = flag->apply(out.options, value.value_or("")); !problem.empty()) {
      out.error = std::move(problem);
      return out;
    }
  }
  // Checked after the loop so that the order of --script and --headless does not matter. Help and
  // version are exempt because they print and exit without running a script.
  if (out.options.script && !out.options.headless && !out.options.help && !out.options.version) {
    out.error = "--script needs --headless";
  }
  if (out.options.headless && (out.options.frames > 0 || out.options.windowShot)) {
    out.error = "--frames and --window-shot are for the window; with --headless the script says what to run";
  }
  return out;
}

std::string CommandLine::usage() {
  std::string text =
      "usage: letrova [FLAGS]\n"
      "       letrova --headless --script FILE [FLAGS]\n"
      "       letrova doc FILE\n"
      "       letrova render TEMPLATE --names FILE --out DIR [...]\n"
      "\n"
      "A name-art editor. Without --headless it opens a window; with --headless it runs the driver script FILE\n"
      "frame by frame (docs/driver.md) and exits 0 when the script ran to its end.\n"
      "\"letrova doc FILE\" writes the creation document FILE in its canonical form.\n"
      "\"letrova render\" makes one picture a line of a names file on a template (docs/batch-render.md).\n"
      "\n"
      "flags:\n";
  for (const FlagRow& f : flags()) {
    std::string left = "  " + std::string(f.name) + (f.valueName.empty() ? "" : " " + std::string(f.valueName));
    // Pads the left column to 26 characters: "  --screen WIDTHxHEIGHT" has 23 and gets three
    // spaces. A longer entry is not cut; the single space added below still separates it from its
    // help.
    if (left.size() < 26) left.resize(26, ' ');
    text += left + " " + std::string(f.help) + "\n";
  }
  return text;
}

}  // namespace letrova
