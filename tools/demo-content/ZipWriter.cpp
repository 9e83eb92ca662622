/*
 * Collects entries in memory with add() and hands them to libzip in write(), which sets the
 * compression, time and attributes of each before closing the archive. Any libzip failure ends in
 * an exception, after an open archive has been discarded.
 */
#include "tools/demo-content/ZipWriter.h"

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>

namespace letrova {
namespace {

// 2024-01-01 00:00:00 in MS-DOS form: the time stamp of every entry.
constexpr zip_uint16_t kDosTime = 0;
// The year since 1980 sits above bit 9, the month above bit 5, the day below: 44 * 512 + 32 + 1 =
// 22561.
constexpr zip_uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;

// Takes over the archive, so callers must not touch it afterwards.
[[noreturn]] void fail(zip_t* archive, const std::filesystem::path& path, const std::string& what) {
  // Copied before the discard, because the text belongs to the archive.
  const std::string reason = archive ? zip_strerror(archive) : "cannot open";
  if (archive) zip_discard(archive);
  throw std::runtime_error("zip " + path.string() + ": " + what + ": " + reason);
}

}  // namespace

// Does not check names; a duplicate makes zip_file_add fail later, in write().
void ZipWriter::add(std::string name, Bytes content, Compression compression) {
  m_entries.push_back({std::move(name), std::move(content), compression});
}

void ZipWriter::write(const std::filesystem::path& path) const {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("zip " + path.string() + ": cannot create the archive: " + reason);
  }
  for (const Entry& entry : m_entries) {
    // The entries' bytes live in this writer until zip_close has read them.
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    if (!source) fail(archive, path, "entry " + entry.name);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A successful add gives the source to the archive; only after a failed one must it be freed
    // here.
    if (index < 0) {
      zip_source_free(source);
      fail(archive, path, "entry " + entry.name);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = entry.compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    // The Unix mode belongs in the upper 16 bits, hence the shift.
    if (zip_set_file_compression(archive, at, method, entry.compression == Compression::Store ? 0 : 9) != 0 ||
        zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) != 0) {
      fail(archive, path, "entry " + entry.name);
    }
  }
  // Compression and writing happen here, so disk errors surface now; a failed close leaves the
  // archive open for fail() to discard.
  if (zip_close(archive) != 0) fail(archive, path, "cannot write the archive");
}

}  // namespace letrova
