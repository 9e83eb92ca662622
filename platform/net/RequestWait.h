#pragma once

#include <memory>

#include "platform/net/HttpRequest.h"
#include "platform/scene/Completion.h"

namespace letrova {

// What a frame task awaits to wait for an HTTP request:
//
//   auto request = client.get(url);
//   request->setDownloadHandler(handler);
//   co_await RequestWait(request);          // sends it when not sent yet; resumes once it is done
//   if (request->isNetworkError() || request->isHttpError()) ...
//
// The wait takes the request's completion callback (replacing one set earlier). When the waiting task ends early
// (its component destroyed), the request goes on and its end simply completes nobody's wait.
class RequestWait {
 public:
  explicit RequestWait(std::shared_ptr<HttpRequest> request);

  // Done once the request is done (succeeded, failed or aborted).
  Completion completion() const { return m_completion; }
  // The finished request, what `co_await` yields.
  std::shared_ptr<HttpRequest> result() const { return m_request; }

 private:
  std::shared_ptr<HttpRequest> m_request;
  Completion m_completion;
};

}  // namespace letrova
