// letrova-demo-content: draws the demo content and writes the folder the content server serves
// (docs/demo-content.md).

#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "shell/ConfigurationFlags.h"
#include "shell/Const.h"
#include "tools/demo-content/DemoContentGenerator.h"

using namespace letrova;

namespace {

// Printed on standard output for --help and on standard error after a bad argument.
constexpr const char* kUsage =
    "usage: letrova-demo-content --out DIR [--seed N] [--catalog-key-file FILE]\n"
    "\n"
    "Writes the demo content into DIR: the catalogs, pictures and template packages of the content server, the\n"
    "encrypted font catalog and font packages under fontserver/, and the advertisement feed under adserver/.\n"
    "\n"
    "  --out DIR                 the folder to write; missing, empty, or an earlier output of this program\n"
    "  --seed N                  the seed of the random placements (default 1); the same seed gives the same bytes\n"
    "  --catalog-key-file FILE   the font catalog's pass phrase, read from FILE (default: the app's own)\n"
    "  --help                    print this text\n";

// What parse() hands to main(). When help is set, the output folder may be unset and the options
// must not be used to generate.
struct Arguments {
  DemoContentOptions options;
  bool help = false;
};

// Reads the arguments; throws std::invalid_argument with a message for the user.
Arguments parse(std::vector<std::string> arguments) {
  // The pass phrase flag is the app's own, so that both read the key the same way.
  const ConfigurationFlag* keyFlag = ConfigurationFlags::find("--catalog-key-file");
  // Gathered during the loop and applied once after it, so a bad argument leaves Const
  // unconfigured.
  ConstOverrides overrides;
  Arguments out;
  // Stays empty until --out is seen, which tells a missing flag from a repeated one.
  std::optional<std::string> folder;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Parsing goes on after --help, so a later unknown argument is still an error.
    if (flag == "--help") {
      out.help = true;
      continue;
    }
    // If the flag table has no such entry, the option falls through to the unknown argument error.
    if (keyFlag != nullptr && flag == keyFlag->name) {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(flag + " needs a value");
      // Stepping i here keeps the value from being read as a flag in the next round. An empty
      // result means the value was accepted.
      const std::string problem = keyFlag->apply(overrides, arguments[++i]);
      if (!problem.empty()) throw std::invalid_argument(problem);
      continue;
    }
    if (flag != "--out" && flag != "--seed") throw std::invalid_argument("unknown argument '" + flag + "'");
    if (i + 1 >= arguments.size()) throw std::invalid_argument(flag + " needs a value");
    const std::string& value = arguments[++i];
    if (flag == "--out") {
      // Only --out refuses a repeat; with --seed twice, the last one wins.
      if (folder) throw std::invalid_argument("--out given twice");
      folder = value;
      continue;
    }
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    // The whole value must be used up: "12x" stops at the x, "-1" does not parse as unsigned, and
    // a number past 64 bits reports a range error.
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
      throw std::invalid_argument("--seed wants a whole number from 0 to 18446744073709551615, not '" + value + "'");
    }
    out.options.seed = seed;
  }
  // An empty folder name counts as missing, and --help lifts the requirement.
  if (!out.help && (!folder || folder->empty())) throw std::invalid_argument("--out DIR is required");
  Const::configure(overrides);
  // Read only after configure, so that a key file given on the command line takes effect.
  out.options.passPhrase = Const::suhyxo_zqrj_QaiuzkyNueb();
  if (folder) out.options.out = *folder;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  try {
    arguments = parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "letrova-demo-content: " << error.what() << "\n" << kUsage;
    // Status 2 means bad arguments, and nothing has been generated yet; a failure while generating
    // gives 1.
    return 2;
  }
  if (arguments.help) {
    std::cout << kUsage;
    return 0;
  }
  try {
    const DemoContentSummary summary = DemoContentGenerator::generate(arguments.options);
    // Adding 512 rounds to the nearest KiB: 1535 bytes print as 1, 1536 as 2.
    std::cout << "letrova-demo-content: wrote " << summary.files << " files, " << (summary.bytes + 512) / 1024
              << " KiB, to " << arguments.options.out.string() << " (seed " << arguments.options.seed << ")\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "letrova-demo-content: " << error.what() << "\n";
    return 1;
  }
}
