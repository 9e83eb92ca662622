/*
 * Ties a request's end to a completion that a task can await, sending the request if needed.
 */
#include "platform/net/RequestWait.h"

#include <stdexcept>
#include <utility>

namespace letrova {

RequestWait::RequestWait(std::shared_ptr<HttpRequest> request) : m_request(std::move(request)) {
  if (!m_request) throw std::invalid_argument("RequestWait: no request to wait for");
  if (m_request->isDone()) {
    m_completion.complete();
    return;
  }
  // Captures the completion, not this, so the callback can outlive the wait.
  m_request->onComplete([completion = m_completion]() mutable { completion.complete(); });
  if (!m_request->isSent()) m_request->send();
}

}  // namespace letrova
