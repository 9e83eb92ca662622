#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace letrova {

// Bounds on what one archive may unpack to. Headers can lie, so the byte bound is enforced on the bytes actually
// produced while reading, not on the sizes the archive announces.
struct ZipLimits {
  std::size_t maxEntries = 10000;
  std::uint64_t maxTotalBytes = std::uint64_t{512} << 20;  // 512 MiB
};

// What an extraction produced.
struct ZipSummary {
  std::size_t files = 0;
  std::size_t folders = 0;
  std::uint64_t bytes = 0;
};

// Unpacks zip archives from outside (template packages) with libzip.
//
// All or nothing: the archive is unpacked into a fresh hidden sibling of the target folder
// (".<name>.unzip-XXXXXX") which is renamed to the target only when every entry was written; on any failure the
// sibling is removed, so the target either does not exist or holds the complete archive. Renaming also means two
// extractions into the same target can never mix: the second one fails because the target exists. Before the rename
// every unpacked file and folder, the sibling last, is flushed to the disk (FileIo.h), and the rename after it, so
// that a power cut leaves either no target folder or one whose files are whole.
//
// Refused, before anything is written: an archive that libzip's consistency check rejects; more entries than the
// limit; entry names that are not safe relative names (absolute, "..", ".", empty components, backslashes, control
// characters; see SafePath.h); symbolic links and other special files marked in the Unix attributes; encrypted
// entries; two entries with the same name. Refused while reading: an entry that produces more or fewer bytes than
// its header says, a CRC mismatch, and a running total beyond the byte limit. Errors name the archive and the entry:
// FormatError for the archive's content, IoError for the file system.
class ZipExtractor {
 public:
  // Unpacks the archive file into folder, creating folder's parents as needed. folder must not exist yet (an empty
  // folder is replaced). Only regular files and folders are created: files with mode 0644, folders with 0755.
  static ZipSummary extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                            const ZipLimits& limits = {});
};

}  // namespace letrova
