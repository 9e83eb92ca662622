#include "tests/platform/window/XServerTest.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/window/XServer.h"

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: the system libraries SDL loads for OpenGL and the session bus keep a few allocations
// until the process ends, which are theirs, not ours (see keepSystemLibrariesLoaded()). Every test binary with a
// window suite links this file, so the suppressions hold for all of them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\n";
}
#endif

namespace letrova::test {

namespace {

// SDL unloads the OpenGL driver and the session-bus library when its video ends; kept loaded here, whatever they
// leak is reported under their names (and suppressed above) instead of as an unknown module.
void keepSystemLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  for (const char* library : {"libdbus-1.so.3", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_NOW | RTLD_NODELETE);
  }
#endif
}

}  // namespace

struct XServerTest::Session {
  std::unique_ptr<XServer> server;
  std::string whyNot;
  letrova::testing::EnvironmentGuard environment;
};

XServerTest::Session* XServerTest::s_session = nullptr;

void XServerTest::SetUpTestSuite() {
  keepSystemLibrariesLoaded();
  s_session = new Session;
  s_session->server = XServer::start(s_session->whyNot);
  if (!s_session->server) return;
  s_session->environment.set("DISPLAY", s_session->server->display());
  s_session->environment.set("SDL_VIDEODRIVER", "x11");
  s_session->environment.set("SDL_RENDER_DRIVER", "software");
  // The OpenGL driver SDL loads keeps a shader cache under the user's home from the password database, whatever
  // HOME says: a test writes nothing there.
  s_session->environment.set("MESA_SHADER_CACHE_DISABLE", "true");
  s_session->environment.set("MESA_GLSL_CACHE_DISABLE", "true");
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
