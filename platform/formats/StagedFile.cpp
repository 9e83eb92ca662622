/*
 * Writes a file under a hidden temporary name beside its target and renames it into place on
 * commit. The constructor creates the staging file, write appends to it as often as needed, and
 * commit closes and renames it. An object destroyed before commit closes and deletes the staging
 * file instead. The descriptor carries the state: it becomes -1 on commit or abandon, and writing
 * or committing after that is a logic_error.
 */
#include "platform/formats/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/formats/IoError.h"

namespace letrova {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw IoError("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path target) : m_target(std::move(target)) {
  if (!m_target.has_filename()) throw IoError("cannot write " + m_target.string() + ": the path names no file");
  const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
  // A hidden name in the same folder: rename is atomic only within one file system.
  std::string pattern = (folder / ("." + m_target.filename().string() + kMarker + "XXXXXX")).string();
  // mkostemp fills in the X's in pattern itself, so m_staging can be set only afterwards.
  m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_fd < 0) fail("create a file to download into in", folder, errno);
  m_staging = pattern;
  // mkostemp makes the file private; what it becomes is an ordinary file.
  ::fchmod(m_fd, 0644);
}

StagedFile::~StagedFile() { abandon(); }

void StagedFile::write(ByteView bytes) {
  if (!isOpen()) throw std::logic_error("StagedFile: write to " + m_target.string() + " after it was closed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("write", m_target, errno);
    }
    done += static_cast<std::size_t>(written);
  }
  // Counted only once the whole block is written: a failure above leaves m_size as it was and the
  // staging file for abandon to remove.
  m_size += bytes.size();
}

void StagedFile::commit() {
  if (!isOpen()) throw std::logic_error("StagedFile: commit of " + m_target.string() + " after it was closed");
  const int closed = ::close(m_fd);
  // Cleared whatever close returned, so that the destructor does not close a number that may by
  // then belong to another file.
  m_fd = -1;
  const int closeError = errno;
  if (closed != 0) {
    ::unlink(m_staging.c_str());
    fail("write", m_target, closeError);
  }
  if (::rename(m_staging.c_str(), m_target.c_str()) != 0) {
    // Saved first, because unlink may overwrite errno and hide why the rename failed.
    const int error = errno;
    ::unlink(m_staging.c_str());
    fail("move the downloaded file into place at", m_target, error);
  }
  m_committed = true;
}

void StagedFile::abandon() {
  if (!isOpen()) return;
  ::close(m_fd);
  m_fd = -1;
  ::unlink(m_staging.c_str());
}

}  // namespace letrova
