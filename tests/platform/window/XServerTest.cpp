#include "tests/platform/window/XServerTest.h"

#include <memory>
#include <string>

#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/window/XServer.h"

namespace letrova::test {

struct XServerTest::Session {
  std::unique_ptr<XServer> server;
  std::string whyNot;
  letrova::testing::EnvironmentGuard environment;
};

XServerTest::Session* XServerTest::s_session = nullptr;

void XServerTest::SetUpTestSuite() {
  s_session = new Session;
  s_session->server = XServer::start(s_session->whyNot);
  if (!s_session->server) return;
  s_session->environment.set("DISPLAY", s_session->server->display());
  s_session->environment.set("SDL_VIDEODRIVER", "x11");
  s_session->environment.set("SDL_RENDER_DRIVER", "software");
}

void XServerTest::TearDownTestSuite() {
  delete s_session;
  s_session = nullptr;
}

void XServerTest::SetUp() {
  if (!s_session || !s_session->server) {
    GTEST_SKIP() << "no X server for the window: " << (s_session ? s_session->whyNot : "the suite did not start one");
  }
}

}  // namespace letrova::test
