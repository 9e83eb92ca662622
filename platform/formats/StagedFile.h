#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/formats/Bytes.h"

namespace letrova {

// A file that is written beside its target (".NAME.part-XXXXXX" in the same folder) and takes the target's place
// only when commit() says it is whole, so that a reader of the target sees the earlier content or the new one,
// never a part. Until then the target is not touched. A staged file that is neither committed nor abandoned (the
// process was killed) is left for sweepStagingLeftovers at the next start.
class StagedFile {
 public:
  // Opens a new staging file beside target. The folder must exist. Throws IoError naming the folder.
  explicit StagedFile(std::filesystem::path target);
  // Abandons the staging file unless it was committed.
  ~StagedFile();

  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Appends bytes. Throws IoError naming the target; std::logic_error once committed or abandoned.
  void write(ByteView bytes);
  // Closes the staging file and renames it over the target (a new file gets mode 0644). Throws IoError naming the
  // target when it cannot; the staging file is removed then and the target keeps its earlier content.
  void commit();
  // Closes and removes the staging file; the target keeps its earlier content. Does nothing the second time.
  void abandon();

  // True until commit() or abandon().
  bool isOpen() const { return m_fd >= 0; }
  bool isCommitted() const { return m_committed; }
  const std::filesystem::path& target() const { return m_target; }
  const std::filesystem::path& stagingPath() const { return m_staging; }
  // Bytes written so far.
  uint64_t size() const { return m_size; }

  // The marker in a staging file's name, between the target's name and the random part.
  static constexpr const char* kMarker = ".part-";

 private:
  std::filesystem::path m_target;
  std::filesystem::path m_staging;
  int m_fd = -1;
  uint64_t m_size = 0;
  bool m_committed = false;
};

}  // namespace letrova
