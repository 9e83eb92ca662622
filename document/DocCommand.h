#pragma once

#include <ostream>
#include <string>

namespace letrova {

// "letrova doc FILE": reads the creation document in path and writes it to out in the canonical form of the writer.
// Returns 0; for a document that cannot be read, writes nothing to out, one line naming the file, the line and what
// is wrong to err, and returns 1.
int runDocCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace letrova
