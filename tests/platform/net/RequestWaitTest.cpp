// A frame task that waits for HTTP requests, in a real app frame loop against the content server.

#include "platform/net/RequestWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ServedFolderTest.h"
#include "platform/net/DownloadHandlerBuffer.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/App.h"
#include "platform/scene/Task.h"

namespace letrova {
namespace {

class RequestWaitTest : public ServedFolderTest {
 protected:
  // Steps the app (its network step pumps the client) until the condition holds or about ten seconds pass.
  bool stepUntil(App& app, const std::function<bool()>& condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) {
      app.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  }
};

struct Outcome {
  int stage = 0;
  bool networkError = false;
  bool httpError = false;
  std::string body;
};

Task fetchTwo(HttpClient& client, std::string first, std::string second, std::shared_ptr<Outcome> outcome) {
  auto sink = std::make_shared<DownloadHandlerBuffer>();
  auto request = client.get(first);
  request->setDownloadHandler(sink);
  outcome->stage = 1;
  auto done = co_await RequestWait(request);
  outcome->body = sink->text();
  outcome->stage = 2;
  auto failed = co_await RequestWait(client.get(second));
  outcome->networkError = failed->isNetworkError();
  outcome->httpError = failed->isHttpError();
  outcome->stage = done == request ? 3 : -1;
}

TEST_F(RequestWaitTest, ATaskResumesWhenEachRequestIsDoneAndSeesItsResult) {
  writeFile("a.json", "{\"a\":1}");
  startServer();
  App app;
  app.addNetworkPump([this] { m_client->pump(); });
  auto outcome = std::make_shared<Outcome>();

  app.tasks().start(fetchTwo(*m_client, url("/a.json"), url("/missing.json"), outcome), "fetch");
  EXPECT_EQ(outcome->stage, 1) << "the first step runs at once, up to the wait";

  ASSERT_TRUE(stepUntil(app, [&] { return outcome->stage == 3; })) << "stage " << outcome->stage;
  EXPECT_EQ(outcome->body, "{\"a\":1}");
  EXPECT_TRUE(outcome->httpError);
  EXPECT_FALSE(outcome->networkError);
}

}  // namespace
}  // namespace letrova
