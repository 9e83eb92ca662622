#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/formats/StagedFile.h"
#include "platform/net/DownloadHandler.h"

namespace letrova {

// The streaming body sink that writes an HTTP response into a file: every file download of the download service
// (DownloadService.h) goes through one, over a receive buffer of the service's.
//
// The body is written beside the target (a StagedFile) and takes the target's place only in CompleteContent, which
// the client calls when the answer was a 2xx, and only when every announced byte arrived. A failed, short or
// cancelled transfer therefore leaves the target as it was before: a copy fetched by an earlier start survives a
// failed refresh, and no reader ever sees a partial file.
//
// Life: created (staging file open and empty) -> receiving -> completed (the file is in place, or was dropped as
// short) or cancelled (the staging file deleted). A sink cancelled while the client still delivers keeps counting
// `received` but writes nothing; a later CompleteContent changes nothing.
class ToFileDownloadHandler : public DownloadHandler {
 public:
  // What may look at a whole body before it takes the target's place: called with the staging file, complete and
  // readable; an exception it throws refuses the body (the target stays as it was, refusal() tells why).
  using Check = std::function<void(const std::filesystem::path& staged)>;

  // Stores the target path, sets expected to -1 and opens the staging file beside filepath. The folder must exist
  // (the sink creates none): otherwise throws IoError naming it.
  ToFileDownloadHandler(std::vector<uint8_t> buffer, std::string filepath);
  // The same, with a check of the whole body before it is moved into place.
  ToFileDownloadHandler(std::vector<uint8_t> buffer, std::string filepath, Check check);
  // The same over a receive buffer of its own of bufferSize bytes (see DownloadHandler).
  ToFileDownloadHandler(std::size_t bufferSize, std::string filepath, Check check);

  // ---- The client's slots ----

  // No bytes: the body is never kept in memory.
  std::span<const uint8_t> GetData() const override;
  // One piece: false for no data (the sink takes nothing more); else counts it and, unless cancelled, writes it.
  // A write that fails (disk full) throws IoError, which ends the transfer as failed.
  bool ReceiveData(const uint8_t* data, int dataLength) override;
  // 0 while no length is known (or the length is 0), else received / expected.
  float GetProgress() const override;
  // The whole body arrived with a 2xx: closes the file and moves it into place, unless it is shorter or longer than
  // announced or the check refused it (then it is dropped and the target stays as it was) or the sink was cancelled.
  void CompleteContent() override;
  // Stores the announced length in expected (at most the largest 32-bit value).
  void ReceiveContentLength(uint64_t contentLength) override;

  // ---- The app's calls ----

  // The same as GetProgress.
  float getProgressToDownload() const;
  // Marks the sink cancelled and deletes what it wrote; the target keeps its earlier content.
  void Cancel();

  // True once CompleteContent moved a whole body into place.
  bool isComplete() const { return m_complete; }
  // Why a whole body did not take the target's place (short, long, refused by the check); empty otherwise.
  const std::string& refusal() const { return m_refusal; }

  // ---- Fields, in the order the sink's description gives them ----

  int32_t expected = -1;                   // the announced body length; -1 until one is announced
  int32_t received = 0;                    // body bytes handed over so far, counted also after a cancel
  std::string filepath;                    // the full path of the target file
  std::unique_ptr<StagedFile> fileStream;  // the file being written, beside the target; null once closed
  bool canceled = false;                   // set once by Cancel

 private:
  Check m_check;
  bool m_complete = false;
  std::string m_refusal;
};

}  // namespace letrova
