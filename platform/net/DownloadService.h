#pragma once
// The download service: the one road every download of the app takes (catalogs, pictures, fonts, packages, the
// advertisement feed and its cards, the connectivity probes). A frame task starts a download and awaits it:
//
//   DownloadService& downloads = scene().services().require<DownloadService>();
//   DownloadResult r = co_await downloads.toFile(DownloadKind::Picture, url, target);
//   if (!r.ok) log.info(r.error);
//
// What it does for every download, so that no caller writes it again:
//   request   a GET with "Cache-Control: max-age=0, no-cache, no-store" and "Pragma: no-cache", in that order;
//   limits    the body limit of its kind (DownloadLimits: an announced length above it, or a body that grows past
//             it, fails the transfer as the bytes arrive) and the client's stall limit, which the service sets;
//   file      through a ToFileDownloadHandler over a 65536-byte receive buffer: the body is written beside the
//             target and renamed into place only when it arrived whole with a 2xx (and, when the caller gave one, a
//             check of the whole body accepted it), so a failure leaves no partial file and keeps the earlier copy;
//   memory    the body kept (a probe's is dropped), never more than the limit;
//   progress  Download::progress() while it runs; cancel: Download::cancel() ends it as failed, nothing stored;
//   result    a DownloadResult once done, what `co_await download` yields (a Download is a CompletionSource, so
//             `timeout(download, s)` and `waitForAny` compose with it).
//
// Life of a download: started (sent at once) -> running (progress) -> done (ok, failed or cancelled); the result
// is final then. Copies of a Download share it. All of it on the UI thread, moved on by HttpClient::pump().

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/ToFileDownloadHandler.h"
#include "platform/scene/Completion.h"

namespace letrova {

class HttpRequest;

// What a download fetches; each kind has its body limit.
enum class DownloadKind { Catalog, Picture, Font, Package, Feed, Probe };

// The most body bytes a download of each kind may have, and the stall limit of every transfer.
struct DownloadLimits {
  uint64_t catalog = 8u << 20;    // a catalog file
  uint64_t picture = 32u << 20;   // a background, frame, sticker, pattern, thumbnail or advertisement card
  uint64_t font = 32u << 20;      // a font package
  uint64_t package = 128u << 20;  // a template package
  uint64_t feed = 1u << 20;       // the advertisement feed
  uint64_t probe = 1u << 20;      // a connectivity probe's answer (read and dropped)
  // One stalled server must not hold the catalog chain, which fetches one catalog at a time, for ever.
  HttpClient::StallLimit stall{1, std::chrono::seconds(60)};

  uint64_t bodyLimit(DownloadKind kind) const;
};

// How a download ended.
struct DownloadResult {
  std::string url;
  bool ok = false;             // a file download: the body is in place; a memory one: the whole body arrived with a 2xx
  bool cancelled = false;      // Download::cancel() ended it
  long status = 0;             // the final HTTP status, 0 when none arrived
  uint64_t bytes = 0;          // body bytes received
  std::string error;           // what went wrong, naming the address; empty when ok
  std::filesystem::path file;  // the target of a file download
  std::vector<uint8_t> body;   // the body of a memory download (not of a probe)
};

// One download under way or done; a small handle that copies share.
class Download {
 public:
  // Done once the download has ended, however it ended.
  Completion completion() const;
  // The outcome, final once done (what `co_await download` yields).
  const DownloadResult& result() const;
  bool isDone() const;
  // 0 to 1 while it runs (0 while no length is known).
  float progress() const;
  // Ends it: nothing is stored, the target keeps its earlier content, the result says cancelled. No effect once done.
  void cancel();
  const std::string& url() const;
  // The file sink of a file download (none for a memory one).
  std::shared_ptr<ToFileDownloadHandler> fileSink() const;
  // Moves the body of a memory download that is done out of the result (which keeps an empty one), so that a
  // large body goes on to a worker without a copy.
  std::vector<uint8_t> takeBody();

 private:
  friend class DownloadService;
  struct State;
  explicit Download(std::shared_ptr<State> state) : m_state(std::move(state)) {}
  std::shared_ptr<State> m_state;
};

class DownloadService {
 public:
  static constexpr std::size_t kReceiveBufferSize = 65536;

  // Sets the client's stall limit from limits. client must outlive the service.
  explicit DownloadService(HttpClient& client, DownloadLimits limits = {});

  // Streams url into target (see the top of this file). check, when given, sees the whole staged body before it
  // takes the target's place and refuses it by throwing. Throws IoError when target's folder cannot take a file.
  [[nodiscard]] Download toFile(DownloadKind kind, const std::string& url, const std::filesystem::path& target,
                                ToFileDownloadHandler::Check check = {});
  // Fetches url into memory (a Probe's body is counted and dropped).
  [[nodiscard]] Download toMemory(DownloadKind kind, const std::string& url);

  const DownloadLimits& limits() const { return m_limits; }
  HttpClient& client() { return m_client; }

 private:
  Download start(DownloadKind kind, const std::string& url, std::shared_ptr<DownloadHandler> handler,
                 std::shared_ptr<ToFileDownloadHandler> sink, std::filesystem::path target);

  HttpClient& m_client;
  DownloadLimits m_limits;
};

}  // namespace letrova
