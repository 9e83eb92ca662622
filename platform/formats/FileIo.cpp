#include "platform/formats/FileIo.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/formats/IoError.h"

namespace letrova {

namespace {

std::string reason(int error) { return std::strerror(error); }

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw IoError("cannot " + what + " " + path.string() + ": " + reason(error));
}

// Closes a descriptor when it goes out of scope unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }
  // Closes now and reports the result, so that a late write error (NFS, quota) is not lost.
  int close() {
    const int result = ::close(m_fd);
    m_fd = -1;
    return result;
  }

 private:
  int m_fd;
};

// Writes every byte, retrying short writes and interruptions; returns 0 or the errno of the failure.
int writeAll(int fd, ByteView bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

std::function<void(const std::filesystem::path&)>& flushObserver() {
  static std::function<void(const std::filesystem::path&)> observer;
  return observer;
}

// fsync of an open descriptor; returns 0 or the errno of the failure.
int flushDescriptor(int fd, const std::filesystem::path& path) {
  if (::fsync(fd) != 0) return errno;
  if (flushObserver()) flushObserver()(path);
  return 0;
}

void flushOpened(const std::filesystem::path& path, int flags) {
  FileDescriptor fd(::open(path.c_str(), flags | O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) fail("open for flushing", path, errno);
  if (const int error = flushDescriptor(fd.get(), path)) fail("flush", path, error);
}

}  // namespace

Bytes readWholeFile(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) fail("open for reading", path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) fail("read", path, errno);
  if (S_ISDIR(info.st_mode)) fail("read", path, EISDIR);
  Bytes bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("read", path, errno);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

std::string readWholeText(const std::filesystem::path& path) {
  const Bytes bytes = readWholeFile(path);
  return asText(bytes);
}

void writeWholeFile(const std::filesystem::path& path, ByteView bytes) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) fail("open for writing", path, errno);
  if (const int error = writeAll(fd.get(), bytes)) fail("write", path, error);
  if (fd.close() != 0) fail("write", path, errno);
}

namespace {

// A hidden temporary file in path's folder holding bytes, flushed to the disk, with the given mode: renaming it
// into place is atomic, since it lies in the same file system. Throws IoError naming path.
std::filesystem::path writeTemporaryBeside(const std::filesystem::path& path, ByteView bytes, mode_t mode) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.get() < 0) fail("create a temporary file in", folder, errno);
  const std::filesystem::path temporary = pattern;

  const auto abandon = [&](const std::string& what, int error) {
    ::unlink(temporary.c_str());
    fail(what, path, error);
  };
  if (::fchmod(fd.get(), mode) != 0) abandon("set the mode of the new content of", errno);
  if (const int error = writeAll(fd.get(), bytes)) abandon("write the new content of", error);
  if (const int error = flushDescriptor(fd.get(), temporary)) abandon("flush the new content of", error);
  if (fd.close() != 0) abandon("write the new content of", errno);
  return temporary;
}

// Makes a rename into path's folder durable; a failure here leaves the new content in place, so it is not reported.
void flushFolderOf(const std::filesystem::path& path) {
  try {
    flushFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
  } catch (const IoError&) {}
}

}  // namespace

void atomicReplace(const std::filesystem::path& path, ByteView bytes) {
  if (!path.has_filename()) throw IoError("cannot replace " + path.string() + ": the path names no file");
  struct stat existing {};
  const mode_t mode =
      ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) ? (existing.st_mode & 07777) : 0644;
  const std::filesystem::path temporary = writeTemporaryBeside(path, bytes, mode);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("replace", path, error);
  }
  flushFolderOf(path);
}

bool atomicCreate(const std::filesystem::path& path, ByteView bytes) {
  if (!path.has_filename()) throw IoError("cannot create " + path.string() + ": the path names no file");
  const std::filesystem::path temporary = writeTemporaryBeside(path, bytes, 0644);
  // renameat2 refuses to replace in one step; file systems without it (EINVAL) get a hard link, which refuses the
  // same way, and the temporary name is dropped afterwards.
  int result = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  bool linked = false;
  if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
    result = ::link(temporary.c_str(), path.c_str());
    linked = true;
  }
  const int error = result == 0 ? 0 : errno;
  if (result != 0 || linked) ::unlink(temporary.c_str());
  if (error == EEXIST) return false;
  if (error != 0) fail("create", path, error);
  flushFolderOf(path);
  return true;
}

void flushFile(const std::filesystem::path& path) { flushOpened(path, 0); }

void flushFolder(const std::filesystem::path& path) { flushOpened(path, O_DIRECTORY); }

void setDiskFlushObserver(std::function<void(const std::filesystem::path&)> observer) {
  flushObserver() = std::move(observer);
}

}  // namespace letrova
