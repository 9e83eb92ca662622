#pragma once

#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace letrova {

// The HTTP client of the app: one libcurl multi handle that carries every request in flight. It starts no thread and
// never waits: pump(), called once a frame, moves every transfer on by what the sockets hold and then runs the
// completion callbacks of the requests that ended. (libcurl resolves host names on a helper thread of its own, so a
// slow name server does not hold up a frame; a "file:///" read is done from the disk inside one pump.)
class HttpClient {
 public:
  // Initialises libcurl for the process on first use. Throws std::runtime_error when libcurl cannot start.
  HttpClient();
  // Aborts the requests still in flight (their callbacks are not run); requests kept elsewhere stay readable.
  ~HttpClient();

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A new GET request for url; nothing is sent until its send().
  [[nodiscard]] std::shared_ptr<HttpRequest> get(std::string url);
  // A new HEAD request for url: status and headers, no body.
  [[nodiscard]] std::shared_ptr<HttpRequest> head(std::string url);
  // A new request with the given method.
  [[nodiscard]] std::shared_ptr<HttpRequest> createRequest(std::string url, HttpMethod method);

  // Moves the transfers on without blocking, hands the body pieces that arrived to their handlers, then calls the
  // completion callbacks of the requests that ended since the last pump, in the order they ended. Once a frame, on
  // the UI thread; a nested call from a callback does nothing. When a callback throws, the others still run and the
  // first exception is rethrown at the end.
  void pump();

  // Requests sent and not yet done.
  std::size_t inFlightCount() const { return m_inFlight.size(); }
  // True while a request is in flight or a completion waits for the next pump: the pump must keep running.
  bool busy() const { return !m_inFlight.empty() || !m_toNotify.empty(); }

 private:
  friend class HttpRequest;

  // For HttpRequest::send: adds the prepared transfer to the multi handle.
  void start(const std::shared_ptr<HttpRequest>& request);
  // For HttpRequest::abort: takes the transfer out (after the current perform when called from a curl callback).
  void stop(HttpRequest& request);
  // Queues the completion callback of a request that is done for the next pump.
  void notifyLater(std::shared_ptr<HttpRequest> request);

  void takeOutOfMulti(HttpRequest& request);
  void collectFinished();

  void* m_multi = nullptr;  // CURLM*
  std::vector<std::shared_ptr<HttpRequest>> m_inFlight;
  std::vector<std::shared_ptr<HttpRequest>> m_toNotify;
  std::vector<std::shared_ptr<HttpRequest>> m_stopAfterPerform;
  std::vector<std::shared_ptr<HttpRequest>> m_startAfterPerform;
  // Requests hold a weak reference to this to learn that the client is gone.
  std::shared_ptr<void> m_alive;
  bool m_performing = false;
  bool m_pumping = false;
};

}  // namespace letrova
