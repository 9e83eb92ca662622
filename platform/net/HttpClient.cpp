#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include "platform/gfx/ParallelJobs.h"
#include "platform/net/CurlLibrary.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace letrova {

namespace {

CURLM* multiOf(void* handle) { return static_cast<CURLM*>(handle); }

CURL* easyOf(void* handle) { return static_cast<CURL*>(handle); }

}  // namespace

HttpClient::HttpClient(LibraryLoad load) : m_alive(std::make_shared<int>(0)) {
  if (load == LibraryLoad::AtOnce) loadLibrary();
}

void HttpClient::loadLibrary() {
  if (!m_curl) m_curl = std::make_unique<CurlLibrary>();
}

const CurlApi& HttpClient::curl() const { return *m_curl->api(); }

void* HttpClient::multi() {
  if (m_multi != nullptr) return m_multi;
  m_multi = curl().multi_init();
  if (m_multi == nullptr) {
    throw std::runtime_error("HttpClient: libcurl could not make a multi handle");
  }
  curl().multi_setopt(multiOf(m_multi), CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
  return m_multi;
}

HttpClient::~HttpClient() {
  m_alive.reset();
  const auto close = [](const std::shared_ptr<HttpRequest>& request) {
    if (!request->isDone()) {
      request->failWithoutTransfer("the HTTP client was closed", true);
    }
  };
  for (const auto& request : m_inFlight) {
    curl().multi_remove_handle(multiOf(m_multi), easyOf(request->m_easy));
    close(request);
  }
  std::for_each(m_startAfterPerform.begin(), m_startAfterPerform.end(), close);
  std::for_each(m_queued.begin(), m_queued.end(), close);
  std::for_each(m_waitingForLibrary.begin(), m_waitingForLibrary.end(), close);
  // Their callbacks never run now: let go of them, and of what they hold (a download's state holds its request).
  for (const auto* list : {&m_inFlight, &m_startAfterPerform, &m_toNotify}) {
    for (const auto& request : *list) request->m_onComplete = nullptr;
  }
  for (const auto& request : m_queued) request->m_onComplete = nullptr;
  for (const auto& request : m_waitingForLibrary) request->m_onComplete = nullptr;
  m_queued.clear();
  m_waitingForLibrary.clear();
  m_inFlight.clear();
  m_startAfterPerform.clear();
  m_stopAfterPerform.clear();
  m_toNotify.clear();
  // A client that never sent a request never waited for libcurl.
  if (m_multi != nullptr) curl().multi_cleanup(multiOf(m_multi));
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url) { return createRequest(std::move(url), HttpMethod::Get); }

std::shared_ptr<HttpRequest> HttpClient::head(std::string url) {
  return createRequest(std::move(url), HttpMethod::Head);
}

std::shared_ptr<HttpRequest> HttpClient::createRequest(std::string url, HttpMethod method) {
  return std::make_shared<HttpRequest>(HttpRequest::Key{}, *this, m_alive, std::move(url), method,
                                       HttpRequest::Source::Remote);
}

std::shared_ptr<HttpRequest> HttpClient::readLocal(const std::filesystem::path& path) {
  return std::make_shared<HttpRequest>(HttpRequest::Key{}, *this, m_alive, "file://" + path.string(), HttpMethod::Get,
                                       HttpRequest::Source::Local);
}

void HttpClient::start(const std::shared_ptr<HttpRequest>& request) {
  if (m_performing) {
    // libcurl refuses calls on the multi handle from inside its own callbacks.
    m_startAfterPerform.push_back(request);
    return;
  }
  if (request->isDone()) {
    return;  // aborted before it got in
  }
  const std::string host = hostOf(*request);
  // A new request also joins the queue when others wait, so it cannot overtake an earlier one to
  // its host. With 16 running to one host, a request to a second host is queued and started at
  // once by startQueued().
  if (!host.empty() && (m_running[host] >= kMaxHostConnections || !m_queued.empty())) {
    m_queued.push_back(request);
    startQueued();
    return;
  }
  addToMulti(request);
}

void HttpClient::addToMulti(const std::shared_ptr<HttpRequest>& request) {
  const CURLMcode code = curl().multi_add_handle(multiOf(multi()), easyOf(request->m_easy));
  if (code != CURLM_OK) {
    request->failWithoutTransfer(std::string("the transfer could not start: ") + curl().multi_strerror(code), false);
    notifyLater(request);
    return;
  }
  if (const std::string host = hostOf(*request); !host.empty()) ++m_running[host];
  m_inFlight.push_back(request);
  ++m_added;
}

void HttpClient::startQueued() {
  for (auto it = m_queued.begin(); it != m_queued.end();) {
    const std::shared_ptr<HttpRequest> request = *it;
    if (request->isDone()) {
      it = m_queued.erase(it);  // aborted while it waited
      continue;
    }
    if (m_running[hostOf(*request)] >= kMaxHostConnections) {
      // A full host is passed over, not waited for, so it does not hold up requests to other hosts
      // behind it.
      ++it;
      continue;
    }
    it = m_queued.erase(it);
    addToMulti(request);
  }
}

// The key is the text up to the first "/", "?" or "#" after the scheme, compared as written: a
// different scheme, port or letter case counts as another host.
std::string HttpClient::hostOf(const HttpRequest& request) {
  if (request.m_source == HttpRequest::Source::Local) return {};
  const std::string& url = request.url();
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t end = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, end);
}

void HttpClient::stop(HttpRequest& request) {
  if (m_performing) {
    // The shared pointer keeps the request alive until the perform ends; abort() has already
    // marked it done, so its callbacks refuse further data.
    m_stopAfterPerform.push_back(request.shared_from_this());
    return;
  }
  takeOutOfMulti(request);
}

void HttpClient::notifyLater(std::shared_ptr<HttpRequest> request) { m_toNotify.push_back(std::move(request)); }

void HttpClient::takeOutOfMulti(HttpRequest& request) {
  std::erase_if(m_waitingForLibrary,
                [&](const std::shared_ptr<HttpRequest>& candidate) { return candidate.get() == &request; });
  const auto queued =
      std::find_if(m_queued.begin(), m_queued.end(),
                   [&](const std::shared_ptr<HttpRequest>& candidate) { return candidate.get() == &request; });
  if (queued != m_queued.end()) {
    m_queued.erase(queued);
    return;
  }
  const auto found =
      std::find_if(m_inFlight.begin(), m_inFlight.end(),
                   [&](const std::shared_ptr<HttpRequest>& candidate) { return candidate.get() == &request; });
  if (found == m_inFlight.end()) {
    return;
  }
  // Keep the request alive until its handle is out of the multi handle.
  const std::shared_ptr<HttpRequest> keep = *found;
  m_inFlight.erase(found);
  curl().multi_remove_handle(multiOf(multi()), easyOf(request.m_easy));
  if (const std::string host = hostOf(request); !host.empty() && --m_running[host] <= 0) m_running.erase(host);
  startQueued();
}

void HttpClient::collectFinished() {
  std::vector<std::shared_ptr<HttpRequest>> toComplete;
  int left = 0;
  while (CURLMsg* message = curl().multi_info_read(multiOf(multi()), &left)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    // The message is freed when its handle leaves the multi handle: copy it first.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    const auto found =
        std::find_if(m_inFlight.begin(), m_inFlight.end(),
                     [&](const std::shared_ptr<HttpRequest>& candidate) { return candidate->m_easy == easy; });
    if (found == m_inFlight.end()) {
      curl().multi_remove_handle(multiOf(multi()), easy);
      continue;
    }
    const std::shared_ptr<HttpRequest> request = *found;
    takeOutOfMulti(*request);
    if (!request->isDone()) {
      if (request->finishTransfer(static_cast<int>(result))) toComplete.push_back(request);
      notifyLater(request);
    }
  }
  completeHandlers(toComplete);
}

void HttpClient::completeHandlers(const std::vector<std::shared_ptr<HttpRequest>>& requests) {
  // Pictures that ended in the same pump decode side by side: on a burst of thumbnails the decoding, not the
  // network, is what the frame waits for. The others complete here, in the order they ended.
  std::vector<HttpRequest*> anyThread;
  for (const auto& request : requests) {
    if (request->m_handler->completesOnAnyThread()) {
      anyThread.push_back(request.get());
    } else {
      request->completeHandler();
    }
  }
  if (anyThread.size() == 1) {
    anyThread.front()->completeHandler();
  } else if (!anyThread.empty()) {
    // completeHandler catches what a handler throws, so every job ends and the pump goes on.
    gfx::runParallelJobs(anyThread.size(), 0, [&](std::size_t job, int) { anyThread[job]->completeHandler(); });
  }
}

void HttpClient::pump() {
  if (m_pumping) {
    return;
  }
  m_pumping = true;
  struct PumpingGuard {
    bool& pumping;
    ~PumpingGuard() { pumping = false; }
  } guard{m_pumping};
  std::exception_ptr firstFailure;

  // Requests sent before libcurl's load began start now, in the order they were sent (waiting for the load once).
  if (m_curl) {
    for (const auto& request : std::exchange(m_waitingForLibrary, {})) {
      if (!request->isDone()) request->beginTransfer();
    }
  }

  // A transfer that ended hands its kept-alive connection to the next queued one; moving on again at once sends that
  // one's request now rather than a frame later, which would otherwise add a frame per request on each connection.
  // The rounds are bounded, so a pump never spins on a server that answers as fast as it is asked.
  for (int round = 0; round < kPerformRounds && !m_inFlight.empty() && !firstFailure; ++round) {
    const std::size_t added = m_added;
    int running = 0;
    m_performing = true;
    const CURLMcode code = curl().multi_perform(multiOf(multi()), &running);
    m_performing = false;
    collectFinished();
    for (const auto& request : std::exchange(m_stopAfterPerform, {})) {
      takeOutOfMulti(*request);
    }
    for (const auto& request : std::exchange(m_startAfterPerform, {})) {
      start(request);
    }
    if (code != CURLM_OK) {
      firstFailure = std::make_exception_ptr(
          std::runtime_error(std::string("HttpClient: the transfers failed: ") + curl().multi_strerror(code)));
    }
    if (m_added == added) break;  // nothing new to send
  }

  // Callbacks last: they may send new requests, which join at the next pump.
  for (const auto& request : std::exchange(m_toNotify, {})) {
    std::function<void()> callback = std::exchange(request->m_onComplete, nullptr);
    if (!callback) {
      continue;
    }
    try {
      callback();
    } catch (...) {
      if (!firstFailure) {
        firstFailure = std::current_exception();
      }
    }
  }
  if (firstFailure) {
    std::rethrow_exception(firstFailure);
  }
}

}  // namespace letrova
