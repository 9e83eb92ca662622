#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/formats/FileIo.h"

namespace letrova::testing {

// Writes an executable shell script, a stand-in for a helper program (opener, picker) whose behaviour a test sets.
inline std::filesystem::path writeScript(const std::filesystem::path& path, const std::string& body) {
  writeWholeFile(path, asBytes("#!/bin/sh\n" + body));
  ::chmod(path.c_str(), 0755);
  return path;
}

// A script that writes its argument count and then each argument in brackets, one a line, to record.
inline std::filesystem::path writeArgumentRecorder(const std::filesystem::path& path,
                                                   const std::filesystem::path& record, const std::string& more = "") {
  return writeScript(path, "out='" + record.string() +
                               "'\nprintf '%s\\n' \"$#\" > \"$out\"\n"
                               "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n" +
                               more);
}

}  // namespace letrova::testing
