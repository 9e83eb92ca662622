#include "shell/ConnectivityProbe.h"

#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/net/RequestWait.h"
#include "platform/scene/Log.h"

namespace letrova {

Task ConnectivityProbe::run(HttpClient& client, std::string url, Log& log, Answer answer) {
  // Without a download handler the body is counted and dropped, which is all a probe needs.
  const std::shared_ptr<HttpRequest> request = co_await RequestWait(client.get(url));
  const bool connected = !request->isNetworkError() && !request->isHttpError();
  if (!connected) log.info("connectivity probe: " + request->error() + "; working offline");
  if (answer) answer(connected);
}

}  // namespace letrova
