#pragma once
// The command-line flags that replace the compiled-in configuration before the scene starts:
//
//   --content-url URL         base address of the content server
//   --font-url URL            base address of the font server
//   --ads-url URL             base address of the advertisement server
//   --probe-url URL           the address the connectivity probe requests
//   --catalog-key-file FILE   the font catalog pass phrase, read from FILE
//
// The pass phrase is a key, so it is read from a file and never taken as a value on the command line, where every
// user of the machine could read it in the process list. It is never written to a message.

#include <string>
#include <vector>

#include "shell/Const.h"

namespace letrova {

class ConfigurationFlags {
 public:
  // Removes the flags above and their values from arguments (the program name excluded) and returns what they set;
  // the other arguments stay in order. A base address without a final "/" gets one. Throws std::invalid_argument
  // with a message naming the flag (and the file or address, never the key) for a missing value, an address that
  // is not http, https or file, a repeated flag, or a key file that cannot be read or is empty.
  static ConstOverrides take(std::vector<std::string>& arguments);
  // The lines of the usage text that describe these flags.
  static std::string usage();
};

} // namespace letrova
