#include "platform/formats/ZipExtractor.h"
#include "platform/formats/ZipLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zipLibrary().zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zipLibrary().zip_fclose(file); }
};
using EntryReader = std::unique_ptr<zip_file_t, EntryCloser>;

// A file being written; closed on every way out, and closed explicitly on success to see late write errors.
struct OutputFile {
  explicit OutputFile(int descriptor) : fd(descriptor) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { close(); }
  int close() {
    const int result = fd >= 0 ? ::close(fd) : 0;
    fd = -1;
    return result;
  }
  int fd;
};

struct Entry {
  zip_uint64_t index = 0;
  std::string name;      // as stored, for messages
  std::string relative;  // the safe relative path, without a directory's trailing "/"
  bool folder = false;
  std::uint64_t size = 0;  // as announced by the central directory
};

class Extraction {
 public:
  Extraction(const std::filesystem::path& archive, const ZipLimits& limits)
      : m_archivePath(archive), m_limits(limits) {}

  ZipSummary run(const std::filesystem::path& target);

 private:
  std::string where(const Entry& entry) const { return m_archivePath.string() + ": entry " + quotedName(entry.name); }
  [[noreturn]] void refuse(const Entry& entry, const std::string& reason) const {
    throw FormatError(where(entry) + ": " + reason);
  }

  void open();
  std::vector<Entry> plan();
  void writeFolder(const std::filesystem::path& staging, const Entry& entry);
  void writeFile(const std::filesystem::path& staging, const Entry& entry);
  void flushToDisk(const std::filesystem::path& staging);

  std::filesystem::path m_archivePath;
  ZipLimits m_limits;
  Archive m_archive;
  ZipSummary m_summary;
  std::vector<std::filesystem::path> m_written;  // the files unpacked so far, for the flush before the rename
};

void Extraction::open() {
  int code = 0;
  zip_t* archive = zipLibrary().zip_open(m_archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zipLibrary().zip_error_init_with_code(&error, code);
    const std::string message = m_archivePath.string() + ": cannot open the archive: " + zipLibrary().zip_error_strerror(&error);
    zipLibrary().zip_error_fini(&error);
    // libzip also says "no such file" for an archive whose directory points at entries it does not hold.
    std::error_code ignored;
    const bool present = std::filesystem::is_regular_file(m_archivePath, ignored);
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || (code == ZIP_ER_NOENT && !present)) throw IoError(message);
    throw FormatError(message);
  }
  m_archive.reset(archive);
}

std::vector<Entry> Extraction::plan() {
  const zip_int64_t count = zipLibrary().zip_get_num_entries(m_archive.get(), 0);
  if (count < 0) throw FormatError(m_archivePath.string() + ": cannot count the entries");
  if (static_cast<std::uint64_t>(count) > m_limits.maxEntries) {
    throw FormatError(m_archivePath.string() + ": " + std::to_string(count) + " entries, more than the limit of " +
                      std::to_string(m_limits.maxEntries));
  }

  std::vector<Entry> entries;
  std::set<std::string> files;
  std::set<std::string> folders;
  std::uint64_t announced = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    Entry entry;
    entry.index = index;
    const char* name = zipLibrary().zip_get_name(m_archive.get(), index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) {
      throw FormatError(m_archivePath.string() + ": entry " + std::to_string(index) +
                        " has no readable name: " + zipLibrary().zip_strerror(m_archive.get()));
    }
    entry.name = name;

    zip_stat_t stat;
    zipLibrary().zip_stat_init(&stat);
    if (zipLibrary().zip_stat_index(m_archive.get(), index, 0, &stat) != 0) refuse(entry, zipLibrary().zip_strerror(m_archive.get()));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
      refuse(entry, "it is encrypted");
    }

    // Unix attributes live in the high 16 bits; only archives made on Unix carry them.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zipLibrary().zip_file_get_external_attributes(m_archive.get(), index, 0, &system, &attributes) != 0) {
      refuse(entry, zipLibrary().zip_strerror(m_archive.get()));
    }
    bool folderByMode = false;
    if (system == ZIP_OPSYS_UNIX) {
      const mode_t type = (attributes >> 16) & S_IFMT;
      if (type == S_IFLNK) refuse(entry, "it is a symbolic link");
      if (type != 0 && type != S_IFREG && type != S_IFDIR) refuse(entry, "it is a special file");
      folderByMode = type == S_IFDIR;
    }

    entry.folder = folderByMode || entry.name.ends_with('/');
    entry.relative = entry.name.ends_with('/') ? entry.name.substr(0, entry.name.size() - 1) : entry.name;
    const std::string reason = unsafeNameReason(entry.relative);
    if (!reason.empty()) refuse(entry, "its name is refused: " + reason);

    if (!entry.folder) {
      if (!files.insert(entry.relative).second) refuse(entry, "the archive holds it twice");
      if ((stat.valid & ZIP_STAT_SIZE) == 0) refuse(entry, "its size is not recorded");
      entry.size = stat.size;
      // The announced sizes give a quick early refusal; the bytes actually read are counted again below.
      announced += entry.size;
      if (entry.size > m_limits.maxTotalBytes || announced > m_limits.maxTotalBytes) {
        refuse(entry,
               "the archive unpacks to more than the limit of " + std::to_string(m_limits.maxTotalBytes) + " bytes");
      }
    }
    // Every folder the entry needs, so that a file of the same name can be found below.
    for (std::size_t slash = entry.relative.find('/'); slash != std::string::npos;
         slash = entry.relative.find('/', slash + 1)) {
      folders.insert(entry.relative.substr(0, slash));
    }
    if (entry.folder) folders.insert(entry.relative);
    entries.push_back(std::move(entry));
  }
  for (const Entry& entry : entries) {
    if (!entry.folder && folders.contains(entry.relative))
      refuse(entry, "its name is used for both a file and a folder");
  }
  return entries;
}

void Extraction::writeFolder(const std::filesystem::path& staging, const Entry& entry) {
  std::error_code error;
  std::filesystem::create_directories(staging / entry.relative, error);
  if (error) throw IoError(where(entry) + ": cannot create its folder: " + error.message());
  ++m_summary.folders;
}

void Extraction::writeFile(const std::filesystem::path& staging, const Entry& entry) {
  const std::filesystem::path path = staging / entry.relative;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) throw IoError(where(entry) + ": cannot create its folder: " + error.message());

  EntryReader reader(zipLibrary().zip_fopen_index(m_archive.get(), entry.index, 0));
  if (!reader) refuse(entry, std::string("cannot read it: ") + zipLibrary().zip_strerror(m_archive.get()));

  // The staging folder is ours and holds no links, so O_EXCL and O_NOFOLLOW only guard against our own mistakes.
  OutputFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.fd < 0) throw IoError(where(entry) + ": cannot create " + path.string() + ": " + std::strerror(errno));

  std::vector<char> buffer(65536);
  std::uint64_t produced = 0;
  for (;;) {
    // Never ask for more than one byte past what the header and the total limit allow: that byte, if it comes,
    // proves the lie without unpacking the rest of a bomb.
    const std::uint64_t allowed = std::min(entry.size - produced, m_limits.maxTotalBytes - m_summary.bytes) + 1;
    const zip_uint64_t want = std::min<std::uint64_t>(buffer.size(), allowed);
    const zip_int64_t got = zipLibrary().zip_fread(reader.get(), buffer.data(), want);
    if (got < 0) refuse(entry, std::string("cannot read it: ") + zipLibrary().zip_file_strerror(reader.get()));
    if (got == 0) break;
    produced += static_cast<std::uint64_t>(got);
    m_summary.bytes += static_cast<std::uint64_t>(got);
    if (m_summary.bytes > m_limits.maxTotalBytes) {
      refuse(entry,
             "the archive unpacks to more than the limit of " + std::to_string(m_limits.maxTotalBytes) + " bytes");
    }
    if (produced > entry.size) {
      refuse(entry, "it unpacks to more than the " + std::to_string(entry.size) + " bytes its header announces");
    }
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t written = ::write(file.fd, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (written < 0) {
        if (errno == EINTR) continue;
        throw IoError(where(entry) + ": cannot write " + path.string() + ": " + std::strerror(errno));
      }
      done += written;
    }
  }
  if (produced != entry.size) {
    refuse(entry, "it unpacks to " + std::to_string(produced) + " bytes, not the " + std::to_string(entry.size) +
                      " its header announces");
  }
  if (const int code = zipLibrary().zip_fclose(reader.release()); code != 0) {
    zip_error_t zipError;
    zipLibrary().zip_error_init_with_code(&zipError, code);
    const std::string message = zipLibrary().zip_error_strerror(&zipError);
    zipLibrary().zip_error_fini(&zipError);
    refuse(entry, "cannot read it: " + message);
  }
  if (file.close() != 0) {
    throw IoError(where(entry) + ": cannot write " + path.string() + ": " + std::strerror(errno));
  }
  m_written.push_back(path);
  ++m_summary.files;
}

ZipSummary Extraction::run(const std::filesystem::path& target) {
  open();
  const std::vector<Entry> entries = plan();

  if (!target.has_filename())
    throw IoError("cannot unpack " + m_archivePath.string() + " into " + target.string() +
                  ": the path names no folder");
  std::error_code error;
  const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : ".";
  std::filesystem::create_directories(parent, error);
  if (error) throw IoError("cannot create " + parent.string() + ": " + error.message());
  if (std::filesystem::exists(std::filesystem::symlink_status(target)) &&
      !(std::filesystem::is_directory(std::filesystem::symlink_status(target)) &&
        std::filesystem::is_empty(target, error))) {
    throw IoError("cannot unpack " + m_archivePath.string() + " into " + target.string() + ": it already exists");
  }

  std::string pattern = (parent / ("." + target.filename().string() + ".unzip-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw IoError("cannot create a staging folder in " + parent.string() + ": " + std::strerror(errno));
  }
  const std::filesystem::path staging = pattern;
  try {
    for (const Entry& entry : entries) {
      if (entry.folder) {
        writeFolder(staging, entry);
      } else {
        writeFile(staging, entry);
      }
    }
    // mkdtemp makes the folder private; the unpacked folder is an ordinary one.
    ::chmod(staging.c_str(), 0755);
    flushToDisk(staging);
    if (::rename(staging.c_str(), target.c_str()) != 0) {
      throw IoError("cannot move the unpacked " + m_archivePath.string() + " to " + target.string() + ": " +
                    std::strerror(errno));
    }
  } catch (...) {
    std::filesystem::remove_all(staging, error);
    throw;
  }
  // The rename made durable; it has happened, so a failure to flush it is not an error of the extraction.
  try {
    flushFolder(parent);
  } catch (const IoError&) {}
  return m_summary;
}

void Extraction::flushToDisk(const std::filesystem::path& staging) {
  // Files first, then the folders that name them, deepest first, the staging folder last: once the rename is done,
  // a power cut cannot leave a file of the template empty or missing. Flushing after everything is written lets the
  // file system write the files out together instead of one by one.
  std::error_code error;
  for (const std::filesystem::path& file : m_written) {
    flushFile(file);
  }
  std::vector<std::filesystem::path> folders;
  for (auto it = std::filesystem::recursive_directory_iterator(staging, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) folders.push_back(it->path());
  }
  if (error) throw IoError("cannot list the unpacked " + m_archivePath.string() + ": " + error.message());
  std::sort(folders.begin(), folders.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto depthA = std::distance(a.begin(), a.end());
    const auto depthB = std::distance(b.begin(), b.end());
    return depthA != depthB ? depthA > depthB : a < b;
  });
  for (const std::filesystem::path& folder : folders) {
    flushFolder(folder);
  }
  flushFolder(staging);
}

}  // namespace

ZipSummary ZipExtractor::extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                                 const ZipLimits& limits) {
  Extraction extraction(archive, limits);
  return extraction.run(folder);
}

}  // namespace letrova
