/*
 * Feeds a response body into a staged file and lets it replace the target only at the end. Bytes
 * are counted and written as they come, the announced length is kept for progress and for the
 * final comparison, and completion either commits or abandons the file. Completing and cancelling
 * both give up the stream pointer, so whichever comes first settles the file's fate.
 */
#include "platform/net/ToFileDownloadHandler.h"

#include <limits>

namespace letrova {

ToFileDownloadHandler::ToFileDownloadHandler(std::vector<uint8_t> buffer, std::string filepath)
    : ToFileDownloadHandler(std::move(buffer), std::move(filepath), Check()) {}

// The parameter hides the field of the same name and is already moved from when the stream opens,
// hence this->filepath; that works because filepath is declared before fileStream.
ToFileDownloadHandler::ToFileDownloadHandler(std::vector<uint8_t> buffer, std::string filepath, Check check)
    : DownloadHandler(std::move(buffer)),
      filepath(std::move(filepath)),
      fileStream(std::make_unique<StagedFile>(this->filepath)),
      m_check(std::move(check)) {}

ToFileDownloadHandler::ToFileDownloadHandler(std::size_t bufferSize, std::string filepath, Check check)
    : DownloadHandler(bufferSize),
      filepath(std::move(filepath)),
      fileStream(std::make_unique<StagedFile>(this->filepath)),
      m_check(std::move(check)) {}

std::span<const uint8_t> ToFileDownloadHandler::GetData() const { return {}; }

bool ToFileDownloadHandler::ReceiveData(const uint8_t* data, int dataLength) {
  if (data == nullptr || dataLength <= 0) return false;
  // The client's limit keeps bodies far below 2 GiB; the count saturates rather than wraps all the same.
  const int64_t total = static_cast<int64_t>(received) + dataLength;
  received = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
  if (!canceled && fileStream) fileStream->write(ByteView(data, static_cast<std::size_t>(dataLength)));
  return true;
}

float ToFileDownloadHandler::GetProgress() const {
  // A zero length would divide by zero; nothing is known about progress then.
  if (expected <= 0) return 0.0f;
  return static_cast<float>(received) / static_cast<float>(expected);
}

void ToFileDownloadHandler::CompleteContent() {
  if (canceled || !fileStream) return;
  // Taking the stream out first makes a second completion, or a later Cancel, find nothing left to
  // commit or abandon.
  const std::unique_ptr<StagedFile> file = std::move(fileStream);
  // Without an announced length (-1) the comparison is skipped; with 1000 announced, 999 and 1001
  // are both dropped.
  if (expected >= 0 && received != expected) {
    file->abandon();  // the client saw the transfer end, but not with the body announced
    m_refusal = std::to_string(received) + " of the " + std::to_string(expected) + " bytes announced arrived";
    return;
  }
  if (m_check) {
    try {
      m_check(file->stagingPath());
    } catch (const std::exception& error) {
      file->abandon();
      m_refusal = error.what();
      return;
    }
  }
  file->commit();
  m_complete = true;
}

void ToFileDownloadHandler::ReceiveContentLength(uint64_t contentLength) {
  expected = static_cast<int32_t>(std::min<uint64_t>(contentLength, std::numeric_limits<int32_t>::max()));
}

float ToFileDownloadHandler::getProgressToDownload() const { return GetProgress(); }

void ToFileDownloadHandler::Cancel() {
  canceled = true;
  if (fileStream) {
    fileStream->abandon();
    fileStream.reset();
  }
}

}  // namespace letrova
