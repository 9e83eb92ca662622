#include "platform/net/HttpRequest.h"

#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include "platform/net/CurlLibrary.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace letrova {

namespace {

CURL* easyOf(void* handle) { return static_cast<CURL*>(handle); }

template <class Value>
void setOption(const CurlApi& curl, CURL* easy, CURLoption option, Value value, const char* optionName) {
  const CURLcode code = curl.easy_setopt(easy, option, value);
  if (code != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl refused ") + optionName + ": " + curl.easy_strerror(code));
  }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// A header name is an HTTP token: visible ASCII without separators.
bool isHeaderName(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return c > 0x20 && c < 0x7f && std::strchr("()<>@,;:\\\"/[]?={}", c) == nullptr; });
}

bool isHeaderValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Returns why the client cannot use the address, or nothing. libcurl would guess "http://" for an address without a
// scheme (a bare file name from a document) and ask the name server for it; such an address fails here instead. A
// remote request takes http and https only, so that no address from outside input reads a local file; a local read
// takes "file://" and an absolute path.
std::string checkAddress(const CurlApi& curl, const std::string& url, HttpRequest::Source source) {
  if (source == HttpRequest::Source::Local && url.rfind("file:///", 0) != 0) {
    return "a local read needs an absolute path";
  }
  CURLU* parsed = curl.url();
  if (parsed == nullptr) {
    return "out of memory";
  }
  std::string problem;
  const CURLUcode code = curl.url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (code != CURLUE_OK) {
    problem = std::string("not a usable address (") + curl.url_strerror(code) + ")";
  } else {
    char* scheme = nullptr;
    if (curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
      const std::string_view name(scheme);
      if (source == HttpRequest::Source::Remote && name != "http" && name != "https") {
        problem = "the scheme \"" + std::string(name) + "\" is not supported (http, https)";
      }
      curl.free(scheme);
    }
  }
  curl.url_cleanup(parsed);
  return problem;
}

// The address handed to libcurl: spaces, which its parser refuses, written as "%20" (a "file:///" path into a
// folder with a space in its name, a catalog address typed with one). Everything else goes as given.
std::string transferAddress(const std::string& url) {
  std::string address;
  address.reserve(url.size());
  for (const char c : url) {
    if (c == ' ') {
      address += "%20";
    } else {
      address += c;
    }
  }
  return address;
}

}  // namespace

HttpRequest::HttpRequest(Key, HttpClient& client, std::weak_ptr<void> clientAlive, std::string url, HttpMethod method,
                         Source source)
    : m_client(&client),
      m_clientAlive(std::move(clientAlive)),
      m_url(std::move(url)),
      m_method(method),
      m_source(source) {}

HttpRequest::~HttpRequest() {
  // The client keeps a request alive while it is in its multi handle, so the handle is out of it here.
  if (m_easy != nullptr) {
    m_curl->easy_cleanup(easyOf(m_easy));
  }
  if (m_headerList != nullptr) {
    m_curl->slist_free_all(static_cast<curl_slist*>(m_headerList));
  }
}

std::string_view HttpRequest::methodName() const { return m_method == HttpMethod::Head ? "HEAD" : "GET"; }

std::string HttpRequest::describe() const { return std::string(methodName()) + " " + m_url; }

void HttpRequest::setRequestHeader(std::string name, std::string value) {
  if (isSent()) {
    throw std::logic_error(describe() + ": request header \"" + name + "\" set after send()");
  }
  if (!isHeaderName(name)) {
    throw std::invalid_argument(describe() + ": \"" + name + "\" is not a header name");
  }
  if (!isHeaderValue(value)) {
    throw std::invalid_argument(describe() + ": the value of header \"" + name + "\" holds a line break");
  }
  for (auto& [setName, setValue] : m_requestHeaders) {
    if (equalsIgnoringCase(setName, name)) {
      setValue = std::move(value);
      return;
    }
  }
  m_requestHeaders.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::setBodyLimit(uint64_t bytes) {
  if (isSent()) {
    throw std::logic_error(describe() + ": body limit set after send()");
  }
  m_bodyLimit = bytes;
}

void HttpRequest::setDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
  if (isSent()) {
    throw std::logic_error(describe() + ": download handler set after send()");
  }
  m_handler = std::move(handler);
}

void HttpRequest::onComplete(std::function<void()> callback) {
  m_onComplete = std::move(callback);
  if (isDone() && m_onComplete && !m_clientAlive.expired()) {
    m_client->notifyLater(shared_from_this());
  }
}

void HttpRequest::send() {
  if (m_disposed) {
    throw std::logic_error(describe() + ": send() after dispose()");
  }
  if (isSent()) {
    throw std::logic_error(describe() + ": send() on a request that was already sent or aborted");
  }
  m_state = State::InFlight;
  const auto self = shared_from_this();
  if (m_clientAlive.expired()) {
    failWithoutTransfer("the HTTP client was closed", false);
    return;
  }
  if (!m_client->libraryAsked()) {
    m_client->waitForLibrary(self);
    return;
  }
  beginTransfer();
}

void HttpRequest::beginTransfer() {
  const auto self = shared_from_this();
  try {
    m_curl = m_client->m_curl->api();
  } catch (const std::exception& error) {
    failWithoutTransfer(error.what(), false);
    m_client->notifyLater(self);
    return;
  }
  if (std::string problem = checkAddress(*m_curl, transferAddress(m_url), m_source); !problem.empty()) {
    failWithoutTransfer(std::move(problem), false);
    m_client->notifyLater(self);
    return;
  }
  try {
    prepareTransfer();
  } catch (const std::exception& error) {
    failWithoutTransfer(error.what(), false);
    m_client->notifyLater(self);
    return;
  }
  m_client->start(self);
}

void HttpRequest::prepareTransfer() {
  CURL* easy = m_curl->easy_init();
  if (easy == nullptr) {
    throw std::runtime_error("libcurl could not make a transfer");
  }
  m_easy = easy;
  m_curlError.assign(CURL_ERROR_SIZE, '\0');

  setOption(*m_curl, easy, CURLOPT_URL, transferAddress(m_url).c_str(), "the address");
  setOption(*m_curl, easy, CURLOPT_PRIVATE, static_cast<void*>(this), "CURLOPT_PRIVATE");
  setOption(*m_curl, easy, CURLOPT_WRITEFUNCTION, &HttpRequest::onWrite, "CURLOPT_WRITEFUNCTION");
  setOption(*m_curl, easy, CURLOPT_WRITEDATA, static_cast<void*>(this), "CURLOPT_WRITEDATA");
  setOption(*m_curl, easy, CURLOPT_HEADERFUNCTION, &HttpRequest::onHeader, "CURLOPT_HEADERFUNCTION");
  setOption(*m_curl, easy, CURLOPT_HEADERDATA, static_cast<void*>(this), "CURLOPT_HEADERDATA");
  setOption(*m_curl, easy, CURLOPT_ERRORBUFFER, m_curlError.data(), "CURLOPT_ERRORBUFFER");
  // No signals: the app has its own handlers, and a dead peer must not raise SIGPIPE.
  setOption(*m_curl, easy, CURLOPT_NOSIGNAL, 1L, "CURLOPT_NOSIGNAL");
  if (m_source == Source::Local) {
    setOption(*m_curl, easy, CURLOPT_PROTOCOLS_STR, "file", "CURLOPT_PROTOCOLS_STR");
  } else {
    setOption(*m_curl, easy, CURLOPT_PROTOCOLS_STR, "http,https", "CURLOPT_PROTOCOLS_STR");
    // Servers may move content (a CDN, http to https), but a redirect never leads to a local file.
    setOption(*m_curl, easy, CURLOPT_FOLLOWLOCATION, 1L, "CURLOPT_FOLLOWLOCATION");
    setOption(*m_curl, easy, CURLOPT_MAXREDIRS, 10L, "CURLOPT_MAXREDIRS");
    setOption(*m_curl, easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https", "CURLOPT_REDIR_PROTOCOLS_STR");
    // Kept-alive connections that sit idle between pickers are probed, so a dead one is noticed and not reused.
    setOption(*m_curl, easy, CURLOPT_TCP_KEEPALIVE, 1L, "CURLOPT_TCP_KEEPALIVE");
    const HttpClient::StallLimit stall = m_client->stallLimit();
    if (stall.bytesPerSecond > 0 && stall.seconds.count() > 0) {
      setOption(*m_curl, easy, CURLOPT_LOW_SPEED_LIMIT, stall.bytesPerSecond, "CURLOPT_LOW_SPEED_LIMIT");
      setOption(*m_curl, easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall.seconds.count()), "CURLOPT_LOW_SPEED_TIME");
      m_stallNote = "stalled: fewer than " + std::to_string(stall.bytesPerSecond) + " bytes a second for " +
                    std::to_string(stall.seconds.count()) + " seconds";
    }
  }
  setOption(*m_curl, easy, CURLOPT_SSL_VERIFYPEER, 1L, "CURLOPT_SSL_VERIFYPEER");
  setOption(*m_curl, easy, CURLOPT_SSL_VERIFYHOST, 2L, "CURLOPT_SSL_VERIFYHOST");
  setOption(*m_curl, easy, CURLOPT_USERAGENT, "Letrova/0.1", "CURLOPT_USERAGENT");
  if (m_method == HttpMethod::Head) {
    setOption(*m_curl, easy, CURLOPT_NOBODY, 1L, "CURLOPT_NOBODY");
  } else {
    setOption(*m_curl, easy, CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
  }
  if (m_handler) {
    // Let curl read about as much as the handler takes at once (within what curl allows).
    const auto size = static_cast<long>(std::clamp<std::size_t>(m_handler->receiveBuffer().size(), 1024, 512 * 1024));
    setOption(*m_curl, easy, CURLOPT_BUFFERSIZE, size, "CURLOPT_BUFFERSIZE");
  }

  curl_slist* list = nullptr;
  for (const auto& [name, value] : m_requestHeaders) {
    // "Name;" is how curl is told to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* grown = m_curl->slist_append(list, line.c_str());
    if (grown == nullptr) {
      m_curl->slist_free_all(list);
      throw std::runtime_error("out of memory for the request headers");
    }
    list = grown;
  }
  m_headerList = list;
  if (list != nullptr) {
    setOption(*m_curl, easy, CURLOPT_HTTPHEADER, list, "CURLOPT_HTTPHEADER");
  }
}

std::size_t HttpRequest::onWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* self = static_cast<HttpRequest*>(user);
  const std::size_t total = size * count;
  if (total == 0) {
    return 0;  // curl reports an empty file this way; nothing to hand over
  }
  if (self->m_state != State::InFlight) {
    return 0;  // aborted from a handler while curl was delivering: stop the transfer
  }
  return self->deliverBody(data, total);
}

std::size_t HttpRequest::deliverBody(const char* data, std::size_t size) {
  try {
    deliverContentLength();
    if (m_overLimit || (m_bodyLimit && size > *m_bodyLimit - std::min(*m_bodyLimit, m_downloadedBytes))) {
      // Nothing of the excess reaches the handler: it never holds more than the limit.
      m_overLimit = true;
      return 0;
    }
    // A local reference: the handler may dispose of the request while it receives.
    const std::shared_ptr<DownloadHandler> handler = m_handler;
    if (!handler) {
      m_downloadedBytes += size;
      return size;
    }
    const std::span<uint8_t> buffer = handler->receiveBuffer();
    std::size_t offset = 0;
    while (offset < size) {
      if (m_state != State::InFlight) {
        return 0;
      }
      const std::size_t piece = std::min(buffer.size(), size - offset);
      std::memcpy(buffer.data(), data + offset, piece);
      m_downloadedBytes += piece;
      if (!handler->ReceiveData(buffer.data(), static_cast<int>(piece))) {
        m_handlerRefused = true;
        return 0;
      }
      offset += piece;
    }
    return size;
  } catch (const std::exception& error) {
    m_handlerFailure = error.what();
  } catch (...) {
    m_handlerFailure = "an exception that is not a std::exception";
  }
  return 0;
}

void HttpRequest::deliverContentLength() {
  if (m_contentLengthDelivered) {
    return;
  }
  m_contentLengthDelivered = true;
  curl_off_t length = -1;
  if (m_curl->easy_getinfo(easyOf(m_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
    m_announcedLength = static_cast<uint64_t>(length);
    if (m_method == HttpMethod::Get && m_bodyLimit && *m_announcedLength > *m_bodyLimit) {
      m_overLimit = true;  // refused before a byte is taken
      return;
    }
    if (m_handler) {
      m_handler->ReceiveContentLength(static_cast<uint64_t>(length));
    }
  }
}

std::size_t HttpRequest::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* self = static_cast<HttpRequest*>(user);
  const std::size_t total = size * count;
  if (self->m_state != State::InFlight) {
    return 0;
  }
  try {
    self->readHeaderLine(std::string_view(data, total));
  } catch (const std::exception& error) {
    self->m_handlerFailure = error.what();
    return 0;
  }
  return total;
}

void HttpRequest::readHeaderLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    // A new response begins (after a redirect, or an interim 1xx): only the final one's headers are kept.
    m_responseHeaders.clear();
    const auto space = line.find(' ');
    if (space != std::string_view::npos) {
      const std::string_view rest = line.substr(space + 1);
      long code = 0;
      if (std::from_chars(rest.data(), rest.data() + rest.size(), code).ec == std::errc()) {
        m_responseCode = code;
      }
    }
    return;
  }
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    // An obsolete folded line continues the previous header.
    if (!m_responseHeaders.empty()) {
      std::string& value = m_responseHeaders.back().second;
      value += ' ';
      value += trim(line);
    }
    return;
  }
  const std::string_view content = trim(line);
  const auto colon = content.find(':');
  if (content.empty() || colon == std::string_view::npos || colon == 0) {
    return;  // the blank line that ends the block, or a line that is no header
  }
  m_responseHeaders.emplace_back(std::string(trim(content.substr(0, colon))),
                                 std::string(trim(content.substr(colon + 1))));
}

bool HttpRequest::finishTransfer(int code) {
  m_state = State::Done;
  CURL* easy = easyOf(m_easy);
  long status = 0;
  if (m_curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status != 0) {
    m_responseCode = status;
  }
  long connects = 0;
  if (m_curl->easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) {
    m_newConnections = connects;
  }
  const auto result = static_cast<CURLcode>(code);
  if (result == CURLE_OK) {
    try {
      deliverContentLength();  // a body of no bytes (or a HEAD) never reached the write callback
    } catch (const std::exception& error) {
      m_networkError = true;
      m_failure = std::string("the body handler failed: ") + error.what();
      return false;
    }
    // Only a body that is the resource itself is complete: not an error page, and not the body of a final 1xx
    // or 3xx answer (a redirect without a place to go). A local read has no status.
    const bool isResource = m_responseCode == 0 || (m_responseCode >= 200 && m_responseCode < 300);
    return m_handler && isResource;
  }
  if (!m_announcedLength) {
    curl_off_t length = -1;
    if (m_curl->easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
      m_announcedLength = static_cast<uint64_t>(length);
    }
  }
  m_networkError = true;
  if (!m_handlerFailure.empty()) {
    m_failure = "the body handler failed: " + m_handlerFailure;
  } else if (m_overLimit) {
    const std::string size = m_announcedLength ? "of " + std::to_string(*m_announcedLength) + " bytes " : "";
    m_failure = "the body " + size + "is over the limit of " + std::to_string(*m_bodyLimit) + " bytes";
  } else if (result == CURLE_OPERATION_TIMEDOUT && !m_stallNote.empty()) {
    m_failure = m_stallNote + " (curl error " + std::to_string(code) + ")";
  } else if (m_handlerRefused) {
    m_failure = "the body handler refused the data";
  } else {
    const std::string text =
        m_curlError.empty() || m_curlError[0] == '\0' ? m_curl->easy_strerror(result) : m_curlError.data();
    m_failure = text + " (curl error " + std::to_string(code) + ")";
  }
  return false;
}

void HttpRequest::completeHandler() {
  try {
    m_handler->CompleteContent();
  } catch (const std::exception& error) {
    m_networkError = true;
    m_failure = std::string("the body handler failed: ") + error.what();
  }
}

void HttpRequest::failWithoutTransfer(std::string reason, bool aborted) {
  m_state = State::Done;
  m_networkError = true;
  m_aborted = aborted;
  m_failure = std::move(reason);
}

void HttpRequest::abort() {
  if (isDone()) {
    return;
  }
  const bool inFlight = m_state == State::InFlight;
  m_state = State::InFlight;  // an abort before send() also counts as sent
  failWithoutTransfer("aborted", true);
  if (m_clientAlive.expired()) {
    return;
  }
  m_client->notifyLater(shared_from_this());
  if (inFlight) {
    m_client->stop(*this);
  }
}

void HttpRequest::dispose() {
  abort();
  m_disposed = true;
  m_handler.reset();
}

std::string HttpRequest::error() const {
  if (m_networkError) {
    return describe() + ": " + m_failure;
  }
  if (isHttpError()) {
    return describe() + ": HTTP status " + std::to_string(m_responseCode);
  }
  return {};
}

std::optional<std::string> HttpRequest::responseHeader(std::string_view name) const {
  for (const auto& [headerName, value] : m_responseHeaders) {
    if (equalsIgnoringCase(headerName, name)) {
      return value;
    }
  }
  return std::nullopt;
}

float HttpRequest::downloadProgress() const {
  if (m_handler) {
    return m_handler->GetProgress();
  }
  if (isDone() && !m_networkError && !isHttpError()) {
    return 1.0f;
  }
  if (m_announcedLength && *m_announcedLength > 0) {
    return std::min(1.0f, static_cast<float>(m_downloadedBytes) / static_cast<float>(*m_announcedLength));
  }
  return 0.0f;
}

}  // namespace letrova
