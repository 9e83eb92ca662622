// The Templates tab's empty state follows what start-up is doing: checking the connection, downloading, nothing
// to show, offline, and gone once rows arrive.

#include "shell/TemplatesEmptyState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "hub/layerCreator.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/StorageLayout.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ViewRegistration.h"
#include "shell/Const.h"
#include "shell/ShellRegistration.h"
#include "shell/StartUp.h"
#include "tests/shell/LoopbackPorts.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = R"(
<screen>
  <node name="Controller"><layerCreator/></node>
  <node name="List">
    <TemplatesEmptyState emptyState="Empty" title="Empty/Title" message="Empty/Message" rows="Rows"/>
    <node name="Empty">
      <node name="Title"><TextView text="No templates yet"/></node>
      <node name="Message"><TextView text="Templates appear here when you are online"/></node>
    </node>
    <node name="Rows"/>
  </node>
</screen>)";

class TemplatesEmptyStateTest : public ::testing::Test {
 protected:
  TemplatesEmptyStateTest() {
    std::string pattern = (fs::temp_directory_path() / "letrova-empty-XXXXXX").string();
    home = ::mkdtemp(pattern.data());
    Const::resetForTests();
    Const::configure({"", "", "", "http://127.0.0.1:" + std::to_string(server.port()) + "/", ""});
    app.log().setSink([](LogLevel, std::string_view) {});
    ScriptedDeviceOptions options;
    options.layout = StorageLayout::under(home.string(), (home / "assets").string());
    options.clock = [this] { return app.time(); };
    device = makeScriptedServices(std::move(options));
    app.scene().services().set<DeviceServices>(&device);
    app.scene().services().set<HttpClient>(&client);
    app.scene().services().set<DownloadService>(&downloads);
    app.addNetworkPump([this] { client.pump(); });
    registerViewComponents(app.registry());
    app.registry().registerComponent<layerCreator>("layerCreator");
    registerShellComponents(app.registry());
    ScreenLoader(app.scene(), home).loadText(kScene, app.root(), "empty-state.xml");
    state = app.scene().find("List")->getComponent<TemplatesEmptyState>();
  }
  ~TemplatesEmptyStateTest() override {
    Const::resetForTests();
    fs::remove_all(home);
  }

  std::string text(const char* path) { return app.scene().find(path)->getComponent<TextView>()->text(); }
  StartUp& startUp() { return layerCreator::_instance(app.scene())->part<StartUp>(); }
  // Frames with short sleeps, so that the network gets real time, until done() or about five seconds passed.
  template <class Done>
  bool runUntil(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      app.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  fs::path home;
  SilentLoopbackPort server;
  DeviceServices device;
  HttpClient client;
  DownloadService downloads{client};
  App app;
  TemplatesEmptyState* state = nullptr;
};

TEST_F(TemplatesEmptyStateTest, TheMessageFollowsTheStartUpAndTheDownloads) {
  app.step();
  app.step();
  // The probe waits on a server that does not answer.
  ASSERT_TRUE(startUp().startUpBranch.empty());
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::Checking);
  EXPECT_EQ(text("List/Empty/Title"), TemplatesEmptyState::kCheckingTitle);
  EXPECT_EQ(text("List/Empty/Message"), TemplatesEmptyState::kCheckingText);

  // Online, with a download in flight (the same silent server): loading.
  startUp().startUpBranch = "online";
  layerCreator::context(app.scene()).isInternetAvailable = true;
  app.step();
  ASSERT_GT(client.inFlightCount(), 0u);
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::Loading);
  EXPECT_EQ(text("List/Empty/Message"), TemplatesEmptyState::kLoadingText);

  // The probe's answer: no connection.
  server.close();
  ASSERT_TRUE(runUntil([&] { return startUp().startUpBranch == "offline"; }));
  app.step();
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::Offline);
  EXPECT_EQ(text("List/Empty/Title"), TemplatesEmptyState::kOfflineTitle);
  EXPECT_EQ(text("List/Empty/Message"), TemplatesEmptyState::kOfflineText);

  // Online with nothing downloading: after the grace between downloads, there is no catalog to show.
  startUp().startUpBranch = "online";
  layerCreator::context(app.scene()).isInternetAvailable = true;
  app.step();
  app.step(TemplatesEmptyState::kGraceSeconds * 0.8);
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::Loading);
  EXPECT_TRUE(app.nextWakeTime().has_value()) << "an idle app wakes for the grace's end";
  app.step(TemplatesEmptyState::kGraceSeconds * 0.4);
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::NoCatalog);
  EXPECT_EQ(text("List/Empty/Title"), TemplatesEmptyState::kNoCatalogTitle);
  EXPECT_EQ(text("List/Empty/Message"), TemplatesEmptyState::kNoCatalogText);
  EXPECT_TRUE(app.scene().find("List/Empty")->activeSelf());

  // Rows arrived: the empty state goes, and comes back when they are gone.
  Node& row = app.scene().find("List/Rows")->createChild("row");
  app.step();
  EXPECT_FALSE(app.scene().find("List/Empty")->activeSelf());
  app.scene().destroy(row);
  app.step();
  app.step();
  EXPECT_TRUE(app.scene().find("List/Empty")->activeSelf());
}

// Offline with cached rows on their way (read on a worker): it does not say "offline" for the frames before they
// come, and says it when the reading ends with no rows.
TEST_F(TemplatesEmptyStateTest, WhileTheCachedCatalogIsReadItKeepsWhatItShowed) {
  app.step();
  ASSERT_EQ(state->state(), TemplatesEmptyState::State::Checking);
  NodeRef& reader = layerCreator::context(app.scene()).homeCatalogReader;
  reader = NodeRef(*app.scene().find("List"));
  server.close();
  ASSERT_TRUE(runUntil([&] { return startUp().startUpBranch == "offline"; }));
  app.step();
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::Checking);
  EXPECT_EQ(text("List/Empty/Message"), TemplatesEmptyState::kCheckingText);
  reader = NodeRef();
  app.step();
  EXPECT_EQ(state->state(), TemplatesEmptyState::State::Offline);
  EXPECT_EQ(text("List/Empty/Message"), TemplatesEmptyState::kOfflineText);
}

}  // namespace
}  // namespace letrova
