#pragma once

#include <stdexcept>
#include <string>

namespace letrova {

// Outside data that cannot be read as it should: malformed JSON or XML, bad Base64, a failed decryption, a damaged
// or hostile archive, a file name that would leave its folder. The message names the file, the address or the
// entry involved and the position where it is known ("homecontents.json: line 3, column 7: ...").
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace letrova
