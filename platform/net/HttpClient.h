#pragma once

#include "platform/net/HttpRequest.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace letrova {

struct CurlApi;
class CurlLibrary;

// The HTTP client of the app: one libcurl multi handle that carries every request in flight. Besides the one thread
// that loads libcurl (and the one wait for it, at the first pump with a request to start), it starts no thread and
// never waits: pump(), called once a frame, moves every transfer on by what the sockets hold and then runs the
// completion callbacks of the requests that ended. (libcurl resolves host names on a helper thread of its own, so a
// slow name server does not hold up a frame; a local read is done from the disk inside one pump.)
//
// Connections are kept alive and reused: the multi handle keeps the idle ones of finished transfers, and at most
// kMaxHostConnections transfers run to one host at a time, so a picker that starts a request per visible item
// queues the extra ones (here, in send order, rather than inside libcurl, whose own queue costs every pump a walk
// over every waiting transfer) instead of opening a connection for each.
//
// Remote addresses (from catalogs, documents, feeds) are http or https only; the app's own files are read through
// readLocal, never through an address that outside input could have named.
class HttpClient {
 public:
  // When libcurl is loaded (CurlLibrary.h): at once, on a thread of its own, or only when loadLibrary() asks, so
  // that an app can leave it for after its first frame.
  enum class LibraryLoad { AtOnce, WhenAsked };

  // A request that finds libcurl unable to load or start fails with that as its error.
  explicit HttpClient(LibraryLoad load = LibraryLoad::AtOnce);
  // Aborts the requests still in flight (their callbacks are not run); requests kept elsewhere stay readable.
  ~HttpClient();

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A new GET request for an http or https address; nothing is sent until its send(). Any other address (a
  // "file:" one, a bare file name) makes the request fail with a network error when sent.
  [[nodiscard]] std::shared_ptr<HttpRequest> get(std::string url);
  // A new HEAD request for an http or https address: status and headers, no body.
  [[nodiscard]] std::shared_ptr<HttpRequest> head(std::string url);
  // A new request with the given method for an http or https address.
  [[nodiscard]] std::shared_ptr<HttpRequest> createRequest(std::string url, HttpMethod method);
  // A new read of one of the app's own files, at an absolute path, through the same body handlers as a download
  // (a picture decoded from the cache). Its url() is "file://" + the path. A relative path fails when sent.
  [[nodiscard]] std::shared_ptr<HttpRequest> readLocal(const std::filesystem::path& path);

  // A transfer that moves fewer than bytesPerSecond bytes a second, on average, for `seconds` ends with a network
  // error ("stalled"): a server that sends its headers and then nothing no longer holds a request forever.
  // Waiting for the response counts; waiting for a free connection to the host does not. Applies to requests sent
  // afterwards; 0 bytes a second turns it off (the default).
  struct StallLimit {
    long bytesPerSecond = 0;
    std::chrono::seconds seconds{0};
  };
  void setStallLimit(StallLimit limit) { m_stallLimit = limit; }
  StallLimit stallLimit() const { return m_stallLimit; }

  // At most this many connections to one host at once; further requests wait for one of them.
  static constexpr long kMaxHostConnections = 16;
  // Idle connections kept for reuse.
  static constexpr long kMaxIdleConnections = 32;
  // The most times one pump moves the transfers on: again after a round that started queued requests.
  static constexpr int kPerformRounds = 4;

  // Starts loading libcurl on a thread of its own, when it has not started. Requests sent before this wait (they
  // count as in flight); the first pump after it waits for the load, then starts them in the order they were sent.
  void loadLibrary();

  // Moves the transfers on without blocking, hands the body pieces that arrived to their handlers, then calls the
  // completion callbacks of the requests that ended since the last pump, in the order they ended. Once a frame, on
  // the UI thread; a nested call from a callback does nothing. When a callback throws, the others still run and the
  // first exception is rethrown at the end.
  void pump();

  // Requests sent and not yet done (running, queued for a connection to their host, or waiting for libcurl).
  std::size_t inFlightCount() const { return m_inFlight.size() + m_queued.size() + m_waitingForLibrary.size(); }
  // True while a request is in flight or a completion waits for the next pump: the pump must keep running.
  bool busy() const { return inFlightCount() > 0 || !m_toNotify.empty(); }

 private:
  friend class HttpRequest;

  // For HttpRequest::send: whether libcurl's load has begun; a request sent before waits for it here.
  bool libraryAsked() const { return m_curl != nullptr; }
  void waitForLibrary(std::shared_ptr<HttpRequest> request) { m_waitingForLibrary.push_back(std::move(request)); }
  // For HttpRequest::send: adds the prepared transfer to the multi handle.
  void start(const std::shared_ptr<HttpRequest>& request);
  // For HttpRequest::abort: takes the transfer out (after the current perform when called from a curl callback).
  void stop(HttpRequest& request);
  // Queues the completion callback of a request that is done for the next pump.
  void notifyLater(std::shared_ptr<HttpRequest> request);

  void takeOutOfMulti(HttpRequest& request);
  void collectFinished();
  // Runs the handlers' CompleteContent of the requests whose bodies arrived whole, those that allow it on workers.
  void completeHandlers(const std::vector<std::shared_ptr<HttpRequest>>& requests);
  // Adds the transfer to the multi handle now.
  void addToMulti(const std::shared_ptr<HttpRequest>& request);
  // Starts the queued requests whose host has room again, in the order they were sent.
  void startQueued();
  // "scheme://host:port" of a remote request; empty for a local read (which takes no connection).
  static std::string hostOf(const HttpRequest& request);

  // libcurl's functions, waiting for the library when it is still loading.
  const CurlApi& curl() const;
  // The multi handle, made at the first transfer.
  void* multi();

  std::unique_ptr<CurlLibrary> m_curl;
  void* m_multi = nullptr;  // CURLM*
  StallLimit m_stallLimit;
  std::vector<std::shared_ptr<HttpRequest>> m_inFlight;
  std::deque<std::shared_ptr<HttpRequest>> m_queued;  // sent, waiting for room at their host
  std::vector<std::shared_ptr<HttpRequest>> m_waitingForLibrary;  // sent before libcurl's load began
  std::map<std::string, int> m_running;               // transfers in the multi handle, by host
  std::vector<std::shared_ptr<HttpRequest>> m_toNotify;
  std::vector<std::shared_ptr<HttpRequest>> m_stopAfterPerform;
  std::vector<std::shared_ptr<HttpRequest>> m_startAfterPerform;
  // Requests hold a weak reference to this to learn that the client is gone.
  std::shared_ptr<void> m_alive;
  std::size_t m_added = 0;  // transfers put into the multi handle so far
  bool m_performing = false;
  bool m_pumping = false;
};

}  // namespace letrova
