/*
 * Turns the command line into a ServerOptions in one pass, then checks what must be present. An
 * option given twice keeps its last value, except --fault, which collects its values in order.
 * Errors leave as exceptions whose text main prints before it exits with status 2.
 */
#include "tools/content-server/ServerOptions.h"

#include <charconv>
#include <stdexcept>

namespace letrova {

ServerOptions ServerOptions::parse(const std::vector<std::string>& arguments) {
  ServerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Steps i onto the value, so the loop's own increment then moves past it. The next argument is
    // taken whatever it looks like: "--root --port" makes "--port" the root.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) {
        throw std::invalid_argument(argument + " needs a value");
      }
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--root") {
      options.root = value();
    } else if (argument == "--port") {
      const std::string& text = value();
      int port = -1;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
      // from_chars stops at the first character that doesn't fit, so the end check is what rejects
      // "80x". An empty text fails through the error code, and "70000" parses but fails the range.
      // Since "-1" is refused too, a negative port after the loop can only mean that none was
      // given.
      if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        throw std::invalid_argument("--port " + text + ": expected a port number from 0 to 65535");
      }
      options.port = port;
    } else if (argument == "--workers") {
      const std::string& text = value();
      int workers = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), workers);
      // The same whole-text check as for the port; "0" is refused, so there is at least one
      // worker.
      if (error != std::errc() || end != text.data() + text.size() || workers < 1 || workers > 1024) {
        throw std::invalid_argument("--workers " + text + ": expected a number of workers from 1 to 1024");
      }
      options.workers = workers;
    } else if (argument == "--faults") {
      options.faultsFile = value();
    } else if (argument == "--fault") {
      options.faultFlags.push_back(value());
    } else if (argument == "--log") {
      options.logFile = value();
    } else {
      throw std::invalid_argument("unknown argument \"" + argument + "\"");
    }
  }
  // Required options are checked only without --help, so --help works alone. An unknown or
  // malformed argument still throws beside it, because that happens inside the loop.
  if (!options.help) {
    // An empty value after --root counts as no root.
    if (options.root.empty()) {
      throw std::invalid_argument("--root DIR is required");
    }
    if (options.port < 0) {
      throw std::invalid_argument("--port N is required (0 picks a free port)");
    }
  }
  return options;
}

// The default of 64 workers is written out here as well as in the struct's initialiser, so the two
// must be changed together.
std::string ServerOptions::usage() {
  return "Usage: letrova-content-server --root DIR --port N [--faults FILE] [--fault PATH:KIND=VALUE]... [--log FILE]\n"
         "                             [--workers N]\n"
         "\n"
         "Serves the files under DIR over HTTP on 127.0.0.1 (GET and HEAD) and logs each request.\n"
         "\n"
         "  --root DIR                 the folder to serve; paths that leave it are refused\n"
         "  --port N                   the port to listen on; 0 picks a free one\n"
         "  --faults FILE              fault rules per path, a JSON object: {\"/a.json\": {\"status\": 500}}\n"
         "  --fault PATH:KIND=VALUE    one more fault rule (repeatable), e.g. /b.zip:dropAfter=1000\n"
         "  --log FILE                 write the request log to FILE instead of standard error\n"
         "  --workers N                answer on N worker threads (default 64)\n"
         "  --help                     show this text\n"
         "\n"
         "Fault kinds: status, dropAfter, noLength, bytesPerSecond, chunkDelayMs, chunkSize, announceLength,\n"
         "redirect "
         "(see docs/content-server.md).\n"
         "\n"
         "The first line of standard output is the address it listens on, e.g. \"listening http://127.0.0.1:40123\".\n"
         "SIGINT or SIGTERM stops it; it then exits with status 0.\n";
}

}  // namespace letrova
