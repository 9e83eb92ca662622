/*
 * Turns an address into a running request and, when that ends, into one settled result. Both
 * public entry points choose a handler and meet in start(), which ties request, handler and result
 * together in a State shared by the handles and the request's callback. HttpClient::pump() later
 * runs that callback, finish(), which fills the result and only then signals completion.
 */
#include "platform/net/DownloadService.h"

#include "platform/net/DownloadHandlerBuffer.h"
#include "platform/net/HttpRequest.h"

#include <utility>

namespace letrova {

uint64_t DownloadLimits::bodyLimit(DownloadKind kind) const {
  switch (kind) {
    case DownloadKind::Catalog:
      return catalog;
    case DownloadKind::Picture:
      return picture;
    case DownloadKind::Font:
      return font;
    case DownloadKind::Package:
      return package;
    case DownloadKind::Feed:
      return feed;
    case DownloadKind::Probe:
      return probe;
  }
  // Reached only by a value outside the enumeration, which gets the catalog limit.
  return catalog;
}

struct Download::State {
  std::shared_ptr<HttpRequest> request;
  std::shared_ptr<DownloadHandlerBuffer> body;
  std::shared_ptr<ToFileDownloadHandler> sink;
  Completion done;
  DownloadResult result;
  bool cancelled = false;

  // Settles the result from the finished request and lets go of it.
  void finish() {
    HttpRequest& r = *request;
    result.status = r.responseCode();
    result.bytes = r.downloadedBytes();
    result.cancelled = cancelled;
    const bool transferred = !r.isNetworkError() && !r.isHttpError();
    // Tested first, so that a cancelled download says so whatever error the request carries.
    if (cancelled) {
      result.error = "GET " + result.url + ": cancelled";
    } else if (!transferred) {
      result.error = r.error();
    } else if (sink && !sink->isComplete()) {
      const std::string why = sink->refusal().empty() ? "the body did not arrive whole" : sink->refusal();
      result.error = "GET " + result.url + ": " + why + "; " + result.file.string() + " stays as it was";
    } else if (body && !body->isComplete()) {
      result.error = "GET " + result.url + ": the body did not arrive whole";
    } else {
      result.ok = true;
    }
    // A failed transfer leaves no partial file: the staged body goes.
    if (sink && !result.ok) sink->Cancel();
    // Moved out before the handler is released below; a failed download drops its partial body
    // with the handler.
    if (body && result.ok) result.body = body->takeData();
    body.reset();
    r.dispose();
    // Comes last because whoever waits on the completion reads the result, which has to be final
    // by then.
    done.complete();
  }
};

Completion Download::completion() const { return m_state->done; }
const DownloadResult& Download::result() const { return m_state->result; }
bool Download::isDone() const { return m_state->done.isComplete(); }
const std::string& Download::url() const { return m_state->result.url; }
std::shared_ptr<ToFileDownloadHandler> Download::fileSink() const { return m_state->sink; }
// Copies share the result, so a second call through any of them gets an empty vector.
std::vector<uint8_t> Download::takeBody() { return std::exchange(m_state->result.body, {}); }

float Download::progress() const {
  if (isDone()) return m_state->result.ok ? 1.0f : m_state->request->downloadProgress();
  return m_state->request->downloadProgress();
}

void Download::cancel() {
  if (isDone() || m_state->cancelled) return;
  // Set before the abort, so that finish() finds it; it also makes a repeated cancel() do nothing
  // while the callback is still pending.
  m_state->cancelled = true;
  if (m_state->sink) m_state->sink->Cancel();
  m_state->request->abort();
}

DownloadService::DownloadService(HttpClient& client, DownloadLimits limits)
    : m_client(client), m_limits(std::move(limits)) {
  // Holds for the whole client, so requests sent through it without this service are bound by it
  // too.
  m_client.setStallLimit(m_limits.stall);
}

Download DownloadService::toFile(DownloadKind kind, const std::string& url, const std::filesystem::path& target,
                                 ToFileDownloadHandler::Check check) {
  auto sink = std::make_shared<ToFileDownloadHandler>(kReceiveBufferSize, target.string(),
                                                      std::move(check));
  // The sink goes in twice: as the handler that receives the bytes, and by its own type so that
  // finish() can ask whether it completed or why it refused.
  return start(kind, url, sink, sink, target);
}

Download DownloadService::toMemory(DownloadKind kind, const std::string& url) {
  std::shared_ptr<DownloadHandler> handler;
  // A probe has no handler, so its success rests on the request's error flags alone.
  if (kind != DownloadKind::Probe) handler = std::make_shared<DownloadHandlerBuffer>();
  return start(kind, url, std::move(handler), nullptr, {});
}

Download DownloadService::start(DownloadKind kind, const std::string& url, std::shared_ptr<DownloadHandler> handler,
                                std::shared_ptr<ToFileDownloadHandler> sink, std::filesystem::path target) {
  auto state = std::make_shared<Download::State>();
  state->result.url = url;
  state->result.file = std::move(target);
  state->request = m_client.get(url);
  state->request->setRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
  state->request->setRequestHeader("Pragma", "no-cache");
  state->request->setBodyLimit(m_limits.bodyLimit(kind));
  state->sink = std::move(sink);
  // Taken before handler is moved away on the next line; a null handler gives a null body.
  state->body = std::dynamic_pointer_cast<DownloadHandlerBuffer>(handler);
  if (handler) state->request->setDownloadHandler(std::move(handler));
  // The state holds the request and the request's callback holds the state until it runs once; then both let go.
  state->request->onComplete([state] { state->finish(); });
  state->request->send();
  return Download(std::move(state));
}

}  // namespace letrova
