#pragma once

// The file names of `letrova render`'s pictures. A name from the names file becomes a file name that stays in the
// output folder: no "/" or "\\" (each becomes "_"), no leading dot, no control characters (C0, DEL, C1), at most
// kMaxBytes bytes cut on a character boundary, never empty ("_" stands for a name with nothing left). A name met again
// gets
// "_2", "_3", ... in line order, so that the same list always gives the same files: a resumed run, or one shard of
// many, names every line as a whole run would, as long as it is shown every line (OutputNames::take for each good
// line, also those another shard renders).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace letrova {

class OutputNames {
 public:
  static constexpr std::size_t kMaxBytes = 120;

  // The safe stem (without an extension) of a name of well-formed UTF-8, at most maxBytes long.
  static std::string safeStem(std::string_view name, std::size_t maxBytes = kMaxBytes);

  // The stem of the next line's name: safeStem, or, when an earlier line took it, the first free of stem + "_2",
  // "_3", ... (the stem cut shorter where the suffix needs the room).
  std::string take(std::string_view name);

 private:
  bool taken(const std::string& stem) const;
  // Hashes of the stems handed out: a few bytes a line, for lists of millions.
  std::unordered_set<std::uint64_t> m_taken;
};

}  // namespace letrova
