#pragma once
// The command-line flags that replace the compiled-in configuration before the scene starts:
//
//   --content-url URL         base address of the content server
//   --font-url URL            base address of the font server
//   --ads-url URL             base address of the advertisement server
//   --probe-url URL           the address the connectivity probe requests
//   --catalog-key-file FILE   the font catalog pass phrase, read from FILE
//   --export-scale N          saved pictures at N (1 to 4) times the reference canvas
//
// The pass phrase is a key, so it is read from a file and never taken as a value on the command line, where every
// user of the machine could read it in the process list. No message ever contains it.

#include <span>
#include <string>
#include <string_view>

#include "shell/Const.h"

namespace letrova {

struct ConfigurationFlag {
  std::string_view name;       // "--content-url"
  std::string_view valueName;  // "URL", for the usage text
  std::string_view help;       // one line for the usage text
  // Checks value and puts it into overrides; returns a message naming the flag (and the address or the file, never
  // the key) when the value cannot be used, else "". A base address without a final "/" gets one.
  std::string (*apply)(ConstOverrides& overrides, const std::string& value);
};

class ConfigurationFlags {
 public:
  // Every flag above, in that order.
  static std::span<const ConfigurationFlag> flags();
  // The flag called name, or nullptr.
  static const ConfigurationFlag* find(std::string_view name);
};

}  // namespace letrova
