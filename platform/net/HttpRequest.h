#pragma once

#include "platform/net/DownloadHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace letrova {

class HttpClient;
struct CurlApi;

enum class HttpMethod { Get, Head };

// Header lines in the order they were set or received.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP GET or HEAD (or a read of a local file), made by HttpClient::get/head/readLocal and shared between its
// owner and the client while it is in flight. Life: created -> send() -> in flight -> done (succeeded, failed or
// aborted). All of it runs on the UI thread; the body goes to the attached DownloadHandler from inside
// HttpClient::pump().
//
// There is no overall time-out: a large body over a slow line takes as long as it takes. What ends a request that
// waits is the client's stall limit (HttpClient::setStallLimit), and libcurl's built-in 300 seconds for making the
// connection.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  struct Key {};

 public:
  // Where the request reads from: a server (http, https) or one of the app's own files (file).
  enum class Source { Remote, Local };

  // Made only by HttpClient (the key is private).
  HttpRequest(Key, HttpClient& client, std::weak_ptr<void> clientAlive, std::string url, HttpMethod method,
              Source source);
  ~HttpRequest();

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // The address as given.
  const std::string& url() const { return m_url; }
  HttpMethod method() const { return m_method; }
  // "GET" or "HEAD".
  std::string_view methodName() const;

  // Adds a request header, sent in the order set; setting a name again replaces its value in place. Before send()
  // only; throws std::invalid_argument for a name or value that cannot be a header line, std::logic_error after send.
  void setRequestHeader(std::string name, std::string value);
  // The request headers in the order set.
  const HttpHeaders& requestHeaders() const { return m_requestHeaders; }

  // The most body bytes the request takes: an announced length above it, or a body that grows past it as the bytes
  // arrive, ends the transfer with a network error before the excess reaches the handler. None by default. Before
  // send() only (std::logic_error).
  void setBodyLimit(uint64_t bytes);
  std::optional<uint64_t> bodyLimit() const { return m_bodyLimit; }

  // Attaches the body sink; without one the body is counted and dropped. Before send() only (std::logic_error).
  void setDownloadHandler(std::shared_ptr<DownloadHandler> handler);
  // The attached sink (null when none is attached or after dispose()).
  const std::shared_ptr<DownloadHandler>& downloadHandler() const { return m_handler; }

  // Hands the request to its client; the transfer starts at the next pump. An address the client cannot take (for
  // a remote request no scheme or one other than http and https; for a local read a path that is not absolute) or
  // a client that no longer exists makes the request fail with a network error, reported at the next pump. A
  // redirect is followed to http and https addresses only. Throws std::logic_error when called twice or after
  // dispose().
  void send();
  // Stops the transfer at once: the request is done with a network error ("aborted") and its handler gets no further
  // call. The completion callback runs at the next pump. No effect on a request that is already done.
  void abort();
  // Aborts if not done, then lets go of the handler and the completion callback; the results stay readable.
  void dispose();

  // Sets the function called once when the request is done (replacing an earlier one). It is always called from
  // HttpClient::pump(), never from inside onComplete, abort or send; set on a request that is already done, it runs
  // at the next pump. It may send new requests.
  void onComplete(std::function<void()> callback);

  bool isSent() const { return m_state != State::Created; }
  // True once the request succeeded, failed or was aborted; the flags and response below are final then.
  bool isDone() const { return m_state == State::Done; }
  // True after the transfer failed: no connection, dropped connection, a body shorter than announced, a body over
  // the limit, a stalled transfer, an abort, a handler that refused data or threw, an address that cannot be used,
  // a redirect to an address that cannot be followed.
  bool isNetworkError() const { return m_networkError; }
  // True once a response with a status of 400 or more arrived.
  bool isHttpError() const { return m_responseCode >= 400; }
  // True when abort() or dispose() ended the request.
  bool isAborted() const { return m_aborted; }
  // What went wrong, naming the method and the address ("GET http://host/a.json: HTTP status 404"); empty when
  // nothing did. A network error is reported before an HTTP error status.
  std::string error() const;

  // The status code of the final response (0 before one arrived, and for "file:///" reads).
  long responseCode() const { return m_responseCode; }
  // The headers of the final response in the order received; empty when none arrived.
  const HttpHeaders& responseHeaders() const { return m_responseHeaders; }
  // The value of a response header, the name compared without case; the first one when it came several times.
  std::optional<std::string> responseHeader(std::string_view name) const;

  // The body length the server announced, once known.
  std::optional<uint64_t> announcedLength() const { return m_announcedLength; }
  // Body bytes received so far (handed to the handler, or dropped when there is none).
  uint64_t downloadedBytes() const { return m_downloadedBytes; }
  // The handler's GetProgress(); without a handler, received bytes over the announced length (1 once succeeded).
  float downloadProgress() const;
  // The connections the transfer had to open (0 when it reused a kept-alive one); known once done.
  long newConnections() const { return m_newConnections; }

 private:
  friend class HttpClient;

  enum class State { Created, InFlight, Done };

  // The part of send() that needs libcurl: checks the address, makes the transfer and hands it to the client.
  void beginTransfer();
  // Curl callbacks; user is the HttpRequest.
  static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

  void prepareTransfer();
  void deliverContentLength();
  std::size_t deliverBody(const char* data, std::size_t size);
  void readHeaderLine(std::string_view line);
  // Called by the client when curl reports the transfer ended with code (a CURLcode). Returns true when the body is
  // whole and its handler's CompleteContent is still to run (completeHandler), which the client may do on a worker
  // for a handler that allows it; false when nothing is left to do.
  [[nodiscard]] bool finishTransfer(int code);
  // Runs the handler's CompleteContent; a throw makes the request a network error naming it.
  void completeHandler();
  // Ends the request as failed without a transfer (bad address, client gone, abort).
  void failWithoutTransfer(std::string reason, bool aborted);
  std::string describe() const;

  HttpClient* m_client;
  std::weak_ptr<void> m_clientAlive;
  std::string m_url;
  HttpMethod m_method;
  Source m_source;
  std::optional<uint64_t> m_bodyLimit;
  HttpHeaders m_requestHeaders;
  std::shared_ptr<DownloadHandler> m_handler;
  std::function<void()> m_onComplete;

  std::shared_ptr<const CurlApi> m_curl;  // from the client at send(), so that the request can outlive it
  void* m_easy = nullptr;        // CURL*
  void* m_headerList = nullptr;  // curl_slist*
  std::vector<char> m_curlError;
  std::string m_stallNote;  // what a stall is reported as, when a stall limit applies

  State m_state = State::Created;
  bool m_disposed = false;
  bool m_abortRequested = false;  // abort() called while curl was delivering; the transfer stops at the next callback
  bool m_contentLengthDelivered = false;
  bool m_handlerRefused = false;
  bool m_overLimit = false;
  std::string m_handlerFailure;

  long m_responseCode = 0;
  HttpHeaders m_responseHeaders;
  std::optional<uint64_t> m_announcedLength;
  uint64_t m_downloadedBytes = 0;
  long m_newConnections = 0;
  bool m_networkError = false;
  bool m_aborted = false;
  std::string m_failure;
};

}  // namespace letrova
