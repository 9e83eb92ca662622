// The editor controller's start-up part on a fresh home folder: permissions, shared instance, capture camera, low
// memory, screen sleep, the data root and the storage folders, the connectivity probe and the start-up decision.

#include "shell/StartUp.h"

#include "hub/layerCreator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/ControlRegistration.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ScriptedPermissionService.h"
#include "platform/device/ScriptedScreenSleepService.h"
#include "platform/device/ScriptedStoragePaths.h"
#include "platform/gfx/FontCache.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ViewRegistration.h"
#include "shell/Const.h"
#include "shell/ShellRegistration.h"
#include "shell/StorageFolders.h"
#include "tests/platform/net/ContentServerProcess.h"
#include "tests/shell/LoopbackPorts.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

// A test here launches a small scene in an app of its own, on a throwaway home folder, and then
// looks at what start-up left behind: folders, log text, scripted device records and static state.
// The fixture redirects the home variables first; the test may then preset Const, the start-up
// hooks or the device script before it calls launch(). Loading the scene already runs the creation
// steps, so folders and permissions can be checked without a frame. The online or offline decision
// comes later and needs runUntilDecided(). Const, the hooks and the connectivity flag are static
// and outlast a launch, which is why they are reset between launches.
constexpr const char* kScene = R"(
<screen>
  <node name="MainCamera"><Camera isMain="true"/></node>
  <node name="CaptureCamera" active="false"><Camera/></node>
  <node name="mainScreenCanvas"/>
  <node name="EditingScreen" active="false">
    <node name="CaptureObject"><UiRoot/></node>
  </node>
  <node name="Controller">
    <layerCreator mainScreenCanvas="/mainScreenCanvas" EditingScreen="/EditingScreen"
                  CaptureObject="/EditingScreen/CaptureObject" captureObject="/EditingScreen/CaptureObject"
                  camera="/CaptureCamera"/>
  </node>
</screen>)";

// One launch of the editor scene: an app with scripted device services, an HTTP client and the scene above.
struct Launch {
  // The services outlive the scene, which the app owns.
  DeviceServices device;
  HttpClient client;
  DownloadService downloads{client};
  // Declared before the app, so it is destroyed after it: a message logged while the app shuts
  // down still has a string to go to.
  std::string logged;
  App app;

  // prepare runs once the services are made and the component types registered, before the screens load.
  explicit Launch(const std::function<void(Launch&)>& prepare) {
    app.log().setSink([this](LogLevel level, std::string_view m) {
      logged += std::string(Log::levelName(level)) + ": " + std::string(m) + "\n";
    });
    ScriptedDeviceOptions options;
    options.clock = [this] { return app.time(); };
    options.log = [this](std::string_view m) { logged += "device: " + std::string(m) + "\n"; };
    device = makeScriptedServices(std::move(options));
    app.scene().services().set<DeviceServices>(&device);
    app.scene().services().set<HttpClient>(&client);
    app.scene().services().set<DownloadService>(&downloads);
    app.addNetworkPump([this] { client.pump(); });
    registerViewComponents(app.registry());
    registerRenderComponents(app.registry());
    registerControlComponents(app.registry());
    app.registry().registerComponent<layerCreator>("layerCreator");
    registerShellComponents(app.registry());
    if (prepare) prepare(*this);
    ScreenLoader(app.scene(), fs::temp_directory_path()).loadText(kScene, app.root(), "start-up.xml");
  }

  // Looked up by node name on each call and dereferenced unchecked, so neither this nor startUp()
  // may be used once the Controller node is destroyed.
  layerCreator& hub() { return *app.scene().find("Controller")->getComponent<layerCreator>(); }
  StartUp& startUp() { return hub().part<StartUp>(); }

  // Steps frames (with short sleeps, for the network) until the start-up decision was taken; about ten seconds at
  // most.
  bool runUntilDecided() {
    for (int i = 0; i < 2000 && startUp().startUpBranch.empty(); ++i) {
      app.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked again because the loop also ends when its count runs out; a timeout then returns
    // false.
    return !startUp().startUpBranch.empty();
  }
};

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
    // writable string, not a literal.
    std::string pattern = (fs::temp_directory_path() / "letrova-home-XXXXXX").string();
    m_home = ::mkdtemp(pattern.data());
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      m_savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", m_home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
    resetProcessState();
  }
  void TearDown() override {
    // The launch goes first, while its folders and the static state are still there. Hooks set by
    // a test capture that test's local variables, which are gone by now, so the reset that follows
    // drops them too.
    m_launch.reset();
    resetProcessState();
    for (const auto& [name, value] : m_savedEnvironment) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    fs::remove_all(m_home);
  }

  // What a new process starts with, the probe pointed at a closed loopback port unless given an address.
  void resetProcessState(const std::string& probeUrl = "") {
    Const::resetForTests();
    Const::configure({"", "", "",
                      probeUrl.empty() ? "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/" : probeUrl,
                      ""});
  }

  Launch& launch(const std::function<void(Launch&)>& prepare = {}) {
    m_launch.reset();
    m_launch = std::make_unique<Launch>(prepare);
    return *m_launch;
  }

  fs::path dataRoot() const { return m_home / ".local/share/letrova/cacheFile"; }
  fs::path persistentData() const { return m_home / ".local/share/letrova"; }
  fs::path album() const { return m_home / "Pictures/Letrova"; }

  // The folders start-up makes, in their order: the album, then those of the data root.
  std::vector<fs::path> startUpFolders(const fs::path& root, const fs::path& albumFolder) const {
    std::vector<fs::path> out = {albumFolder};
    // Joined as strings because the names begin with "/": the path operator / would take such a
    // name as absolute and drop the root, turning "/FONTS" into a folder of the file system's
    // root.
    for (std::string_view f : StorageFolders::startUpDataFolders()) out.push_back(root.string() + std::string(f));
    return out;
  }

  fs::path m_home;
  // Name and former value; nullopt means the variable was not set, so that TearDown removes it
  // instead of leaving it empty.
  std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
  std::unique_ptr<Launch> m_launch;
};

TEST_F(StartUpTest, AFreshHomeGetsEveryFolderAndASecondLaunchChangesNothing) {
  Launch& first = launch();
  EXPECT_EQ(Const::appDataStorePath(first.app.scene()), dataRoot().string());
  for (const fs::path& folder : startUpFolders(dataRoot(), album())) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  }
  EXPECT_EQ(first.logged.find("error"), std::string::npos) << first.logged;

  // A cached file stays, and no folder is made again: the data root's own time stamp does not move.
  std::ofstream(dataRoot() / "BG_IMAGES/kept.png") << "png";
  const auto stamp = fs::last_write_time(dataRoot());
  const auto albumStamp = fs::last_write_time(album());
  m_launch.reset();
  resetProcessState();

  Launch& second = launch();
  EXPECT_EQ(second.logged.find("error"), std::string::npos) << second.logged;
  EXPECT_EQ(Const::appDataStorePath(second.app.scene()), dataRoot().string());
  EXPECT_TRUE(fs::exists(dataRoot() / "BG_IMAGES/kept.png"));
  EXPECT_EQ(fs::last_write_time(dataRoot()), stamp);
  EXPECT_EQ(fs::last_write_time(album()), albumStamp);
}

TEST_F(StartUpTest, AFolderThatCannotBeMadeEndsTheStepsThereAndTheEarlierOnesExist) {
  const std::vector<fs::path> order = startUpFolders(dataRoot(), album());
  // The album (first), a folder in the middle, and "/AdsData" (last).
  for (std::size_t blocked : {std::size_t{0}, std::size_t{7}, order.size() - 1}) {
    SCOPED_TRACE(order[blocked]);
    // Folders left by the previous round would otherwise count as made in this one and break the
    // check on the folders after the blocked one.
    fs::remove_all(m_home / ".local");
    fs::remove_all(m_home / "Pictures");
    resetProcessState();
    fs::create_directories(order[blocked].parent_path());
    // A regular file under the folder's name makes creating it fail, whatever rights the test runs
    // with. The temporary stream closes at the end of the statement, so the file is complete
    // before the launch.
    std::ofstream(order[blocked]) << "a file in the way";

    Launch& run = launch();
    EXPECT_NE(run.logged.find("error"), std::string::npos) << run.logged;
    EXPECT_NE(run.logged.find(order[blocked].string()), std::string::npos) << run.logged;
    EXPECT_NE(run.logged.find("layerCreator"), std::string::npos) << run.logged;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // With the album at 0, index 7 is "/PATTERN_IMAGES_JSON": entries 0 to 6 must be folders,
      // while 7, which is a plain file, and 8 to 17 must not.
      EXPECT_EQ(fs::is_directory(order[i]), i < blocked) << order[i];
    }
    // The scene goes on: the probe still runs before the first frame.
    EXPECT_TRUE(run.runUntilDecided());
  }
}

// Storage folders of the data root that are links (planted to send the app's writes elsewhere) are removed, never
// what they point at, and made again as folders; the album is the user's own folder, so a link there stays.
TEST_F(StartUpTest, StorageFoldersThatAreLinksAreMadeAgainAsFoldersAndTheirTargetsAreLeftAlone) {
  launch();
  m_launch.reset();
  resetProcessState();
  const fs::path elsewhere = m_home / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "theirs.txt") << "not the app's";
  for (const char* folder : {"FONTS", "TAMPLATES", "DRAFTS"}) {
    fs::remove_all(dataRoot() / folder);
    fs::create_directory_symlink(elsewhere, dataRoot() / folder);
  }
  const fs::path usersPictures = m_home / "BigDisk";
  fs::create_directories(usersPictures);
  fs::remove_all(album());
  fs::create_directory_symlink(usersPictures, album());

  Launch& run = launch();
  for (const char* folder : {"FONTS", "TAMPLATES"}) {
    EXPECT_FALSE(fs::is_symlink(dataRoot() / folder)) << folder;
    EXPECT_TRUE(fs::is_directory(dataRoot() / folder)) << folder;
    EXPECT_NE(run.logged.find((dataRoot() / folder).string() + " was a link"), std::string::npos) << run.logged;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(dataRoot() / "DRAFTS"))) << "made when a draft is first kept";
  EXPECT_TRUE(fs::exists(elsewhere / "theirs.txt"));
  EXPECT_TRUE(fs::is_symlink(album())) << "the user's own link";
}

// What a run cut short leaves in the folders the app writes is gone at the next start; what is whole stays.
TEST_F(StartUpTest, TheLeftoversOfARunCutShortAreSweptAndWholeFilesStay) {
  launch();
  m_launch.reset();
  resetProcessState();
  const struct {
    fs::path path;
    bool folder;
    bool stays;
  } files[] = {
      {dataRoot() / "DRAFTS/.Letrova_2027_01_01.partial", true, false},
      {dataRoot() / "DRAFTS/Letrova_2026_12_31", true, true},
      {dataRoot() / "DRAFTS/.Letrova_2026_12_31.old", true, false},  // a spare: the new draft is in place
      {dataRoot() / "DRAFTS/.Letrova_2026_12_30.old", true, false},  // set aside, the new one never came: put back
      {dataRoot() / "TAMPLATES/olivia.zip", false, false},
      {dataRoot() / "TAMPLATES/olivia", true, true},
      {dataRoot() / "FONTS/.Lobster.ttf.part-aB3dE9", false, false},
      {album() / ".Letrova_2027.png.tmp-Xy12Zq", false, false},
      {album() / "Letrova_2027.png", false, true},
      {persistentData() / "Letrova1/Letrova_2027_01_03.png", false, false},
      {persistentData() / "Letrova/Letrova_2027_01_03.pdf", false, false},
  };
  for (const auto& f : files) {
    if (f.folder) {
      fs::create_directories(f.path);
      std::ofstream(f.path / "inside") << "x";
    } else {
      fs::create_directories(f.path.parent_path());
      std::ofstream(f.path) << "x";
    }
  }
  Launch& run = launch();
  for (const auto& f : files) EXPECT_EQ(fs::exists(f.path), f.stays) << f.path;
  EXPECT_TRUE(fs::exists(dataRoot() / "DRAFTS/Letrova_2026_12_30/inside")) << "the set-aside draft is back";
  EXPECT_NE(run.logged.find("removed 7 files left by an earlier run"), std::string::npos) << run.logged;
}

TEST_F(StartUpTest, ADataRootSetEarlierIsKept) {
  const fs::path elsewhere = m_home / "resolved-by-the-feed";
  Launch& run = launch([&](Launch& l) { Const::setAppDataStorePath(l.app.scene(), elsewhere.string()); });
  EXPECT_EQ(Const::appDataStorePath(run.app.scene()), elsewhere.string());
  for (const fs::path& folder : startUpFolders(elsewhere, album())) EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_FALSE(fs::exists(dataRoot()));
}

TEST_F(StartUpTest, FailingDeviceQueriesFallBackOnThePersistentDataPath) {
  Launch& run = launch([](Launch& l) {
    l.device.scripted.storage->setPrivateDataQueryFails(true);
    l.device.scripted.storage->setPublicPicturesQueryFails(true);
  });
  EXPECT_EQ(Const::appDataStorePath(run.app.scene()), persistentData().string());
  for (const fs::path& folder : startUpFolders(persistentData(), persistentData() / "Letrova")) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  }
  EXPECT_FALSE(fs::exists(m_home / "Pictures"));
}

TEST_F(StartUpTest, DatPathFolderStoresWhatItReturnsAndTheFallbackIsAbsoluteAndNormal) {
  StorageLayout layout = StorageLayout::under((m_home / "roots").string(), "");
  layout.persistentDataPath = (m_home / "roots/./data/../data/letrova/").string();
  ScriptedStoragePaths storage(layout);
  App app;
  const Scene& scene = app.scene();
  EXPECT_EQ(StartUp::datPathFolder(scene, storage), layout.privateDataFolder);
  EXPECT_EQ(Const::appDataStorePath(scene), layout.privateDataFolder);
  EXPECT_EQ(StartUp::GetAndroidExternalStoragePath(storage), layout.publicPicturesFolder);

  storage.setPrivateDataQueryFails(true);
  storage.setPublicPicturesQueryFails(true);
  const std::string fallback = (m_home / "roots/data/letrova").string();
  EXPECT_EQ(StartUp::datPathFolder(scene, storage), fallback);
  EXPECT_EQ(Const::appDataStorePath(scene), fallback);
  // The pictures fallback is the persistent data path as the device gives it, only without the trailing "/".
  EXPECT_EQ(StartUp::GetAndroidExternalStoragePath(storage), (m_home / "roots/./data/../data/letrova").string());
  EXPECT_EQ(Const::appDataStorePath(scene), fallback) << "the pictures query stores nothing";
}

// A data root that is not set, empty or relative is an error naming it, raised before anything is written: a relative
// one would land in whatever folder the process runs in.
TEST_F(StartUpTest, AnUnsetEmptyOrRelativeDataRootIsRefusedBeforeAnythingIsWritten) {
  App app;
  const Scene& scene = app.scene();
  try {
    (void)Const::appDataStorePath(scene);
    ADD_FAILURE() << "an unset data root was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("not set"), std::string::npos) << error.what();
  }

  const std::string relative = "letrova-relative-root-" + std::to_string(::getpid());
  struct Case {
    const char* what;
    std::string privateFolder;
    std::string persistentFolder;
    std::string named;  // what the message names
  };
  const Case cases[] = {
      {"relative folders", relative + "/cacheFile", relative, relative},
      {"empty folders", "", "", "''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(Const::setAppDataStorePath(scene, c.privateFolder), std::runtime_error);
    StorageLayout layout = StorageLayout::under((m_home / "roots").string(), "");
    layout.privateDataFolder = c.privateFolder;
    layout.persistentDataPath = c.persistentFolder;
    ScriptedStoragePaths storage(layout);
    try {
      StartUp::datPathFolder(scene, storage);
      ADD_FAILURE() << "the data root was resolved";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
    EXPECT_FALSE(Const::hasAppDataStorePath(scene));
    EXPECT_FALSE(fs::exists(relative)) << "nothing was made in the working folder";
    std::error_code ignored;
    fs::remove_all(relative, ignored);  // should the test fail, what it made goes
  }
  // A trailing "/" is dropped; an absolute root is kept as given.
  Const::setAppDataStorePath(scene, (m_home / "root/").string());
  EXPECT_EQ(Const::appDataStorePath(scene), (m_home / "root").string());
  EXPECT_THROW(Const::setAppDataStorePath(scene, "relative"), std::runtime_error);
  EXPECT_EQ(Const::appDataStorePath(scene), (m_home / "root").string()) << "a refused root leaves the one before";
}

TEST_F(StartUpTest, CreationAsksForPermissionsKeepsTheScreenAwakeAndSetsTheCaptureCamera) {
  Launch& run = launch();
  EXPECT_EQ(run.device.scripted.permissions->requests(),
            (std::vector<Permission>{Permission::WriteStorage, Permission::ReadStorage}));
  EXPECT_EQ(run.device.scripted.screenSleep->changes(), std::vector<ScreenSleep>{ScreenSleep::NeverSleep});
  Camera* mainCamera = run.app.scene().find("MainCamera")->getComponent<Camera>();
  EXPECT_EQ(run.hub().captureObject->camera.get(), mainCamera);
  EXPECT_EQ(layerCreator::_instance(run.app.scene()), &run.hub());
  EXPECT_TRUE(run.hub().camera) << "the capture camera stays the hub's own";
}

TEST_F(StartUpTest, TheFirstControllerStaysTheSharedOneWhileItLives) {
  Launch& run = launch();
  layerCreator& first = run.hub();
  Node& other = run.app.root().createChild("Other");
  layerCreator& second = other.addComponent<layerCreator>();
  EXPECT_EQ(layerCreator::_instance(run.app.scene()), &first);
  destroy(*run.app.scene().find("Controller"));
  run.app.step();
  EXPECT_FALSE(layerCreator::_instance(run.app.scene())) << "it reads as none once destroyed";
  (void)second;
}

TEST_F(StartUpTest, LowMemoryReleasesFontsNothingUses) {
  Launch& run = launch();
  gfx::FontCache& fonts = gfx::FontCache::shared();
  { (void)fonts.defaultFont(); }  // loaded into the cache, held by nothing else
  // The cache is shared by the whole process and may hold fonts from elsewhere, so the test
  // compares with this size instead of a fixed count.
  const std::size_t loaded = fonts.size();
  ASSERT_GE(loaded, 1u);
  run.device.lowMemory->trigger();
  EXPECT_LT(fonts.size(), loaded);
  EXPECT_NE(run.logged.find("low memory: released"), std::string::npos) << run.logged;

  // Once the controller is gone it no longer listens.
  destroy(*run.app.scene().find("Controller"));
  run.app.step();
  // The first trigger left its "low memory" line in the log, and the search below would find that
  // one.
  run.logged.clear();
  run.device.lowMemory->trigger();
  EXPECT_EQ(run.logged.find("low memory"), std::string::npos) << run.logged;
}

TEST_F(StartUpTest, WithoutAnAnswerFromTheProbeTheOfflineStartRuns) {
  std::vector<std::string> started;
  Launch& run = launch([&](Launch& l) {
    StartUp::startUpActions(l.app.registry()) = {[&](layerCreator&) { started.push_back("online"); },
                                                 [&](layerCreator&) { started.push_back("offline"); }};
    layerCreator::context(l.app.scene()).isInternetAvailable = true;  // the probe must write it
  });
  EXPECT_TRUE(run.startUp().startUpBranch.empty()) << "the probe starts before the first frame";
  ASSERT_TRUE(run.runUntilDecided());
  EXPECT_EQ(run.startUp().startUpBranch, "offline");
  EXPECT_FALSE(layerCreator::context(run.app.scene()).isInternetAvailable);
  EXPECT_EQ(started, std::vector<std::string>{"offline"});
  EXPECT_NE(run.logged.find("start-up: offline"), std::string::npos) << run.logged;
  EXPECT_NE(run.logged.find(Const::probeUrl()), std::string::npos) << run.logged;
}

TEST_F(StartUpTest, AContentServerThatAnswersMakesTheOnlineStartRun) {
  const fs::path served = m_home / "served";
  fs::create_directories(served / "uploads/json");
  std::ofstream(served / "uploads/json/homecategory.json") << "[]";
  ContentServerProcess server({"--root", served.string(), "--port", "0", "--log", (m_home / "server.log").string()});
  Const::resetForTests();
  Const::configure({server.baseUrl() + "/", "", "", "", ""});  // the probe follows the content server

  std::vector<std::string> started;
  Launch& run = launch([&](Launch& l) {
    StartUp::startUpActions(l.app.registry()) = {[&](layerCreator&) { started.push_back("online"); },
                                                 [&](layerCreator&) { started.push_back("offline"); }};
  });
  ASSERT_TRUE(run.runUntilDecided());
  EXPECT_EQ(run.startUp().startUpBranch, "online");
  EXPECT_TRUE(layerCreator::context(run.app.scene()).isInternetAvailable);
  EXPECT_EQ(started, std::vector<std::string>{"online"});

  // Without hooks the branch is still taken, and the log says nothing was wired.
  m_launch.reset();
  resetProcessState(server.baseUrl() + "/uploads/json/homecategory.json");
  Launch& bare = launch();
  ASSERT_TRUE(bare.runUntilDecided());
  EXPECT_EQ(bare.startUp().startUpBranch, "online");
  EXPECT_NE(bare.logged.find("start-up: online: no catalog download chain is wired"), std::string::npos) << bare.logged;
}

}  // namespace
}  // namespace letrova
