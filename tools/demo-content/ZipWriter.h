#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/formats/Bytes.h"

namespace letrova {

// Writes a zip archive whose bytes depend only on its entries: every entry carries the same fixed time stamp and
// plain-file attributes, in the order added. Template packages are made with it.
class ZipWriter {
 public:
  enum class Compression {
    Store,    // for pictures, which are compressed already
    Deflate,  // for documents and fonts
  };

  // Adds a file at the archive's root or below it ("item_data.xml").
  void add(std::string name, Bytes content, Compression compression);

  // Writes the archive to path, created or truncated. Throws std::runtime_error naming the archive and, where it
  // is one entry's fault, the entry.
  void write(const std::filesystem::path& path) const;

 private:
  struct Entry {
    std::string name;
    Bytes content;
    Compression compression;
  };
  std::vector<Entry> m_entries;
};

}  // namespace letrova
