/*
 * Builds a fresh app for each launch, wired to scripted device services, the fixture's HTTP
 * client, a download service and a worker pool, and then loads a scene into it. Services and
 * reader hooks are in place before the scene is loaded, since loading already starts the start-up
 * code. Files under the data root outlive a launch, so a test can prepare them beforehand or
 * launch again on what an earlier run left. Time moves only when a test steps frames, through
 * runUntil, runFrames or tap.
 */
#include "tests/catalog/ContentScene.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/ComponentCatalog.h"
#include "catalog/CatalogDownloadChain.h"
#include "catalog/ImageDownloader.h"
#include "catalog/TamplateData.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/device/StorageLayout.h"
#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Sha256.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ViewAssets.h"
#include "shell/Const.h"
#include "shell/StartUp.h"

namespace letrova::test {

namespace {

// hub() looks up "/Controller" by name and tests may reach other nodes by path, so renaming a node
// here breaks callers.
constexpr const char* kSmallScene = R"(
<screen>
  <node name="MainCamera"><Camera isMain="true"/></node>
  <node name="Home"><TamplateData/></node>
  <node name="Controller"><layerCreator/></node>
  <node name="ImageCache"><ImageDownloader/></node>
  <node name="Target"><ImageView/></node>
  <node name="Item"><PatternItem picture="."/><ImageView/></node>
  <node name="Text"><TextView text="Sophia"/></node>
  <node name="Mask"><TextView text="Sophia"/></node>
  <node name="Other"><TextView text="Tom"/></node>
</screen>)";

}  // namespace

void ContentScene::SetUp() {
  // The base comes first because m_folder, used on the next line, is its member.
  ServedFolderTest::SetUp();
  m_dataRoot = (m_folder / "home" / "data" / "letrova" / "cacheFile").string();
  std::filesystem::create_directories(m_dataRoot);
  // Const keeps its addresses outside the fixture, so they are reset before and after a test to
  // keep one from leaking into the next.
  Const::resetForTests();
}

void ContentScene::TearDown() {
  // The pool was built on the app and has to end while the app still exists.
  workers.reset();
  app.reset();
  Const::resetForTests();
  ServedFolderTest::TearDown();
}

std::string ContentScene::cached(const std::string& folder, const std::string& name) const {
  return m_dataRoot + folder + "/" + name;
}

void ContentScene::serveCatalogs(const std::string& version) {
  // Seven catalogs and the feed. With "v1" the first file reads {"uploads/json/homecategory.json":
  // "v1"}; the font catalog is missing here because it is written encrypted below.
  for (const char* path :
       {"uploads/json/homecategory.json", "uploads/json/homecontents.json", "uploads/json/bgimages.json",
        "uploads/json/frameimages.json", "uploads/json/stickercategory.json", "uploads/json/stickercontent.json",
        "uploads/json/patternimages.json", "adserver/json/customad1.json"}) {
    writeFile(path, std::string("{\"") + path + "\": \"" + version + "\"}");
  }
  // SHA-256 turns a pass phrase of whatever length into 32 bytes, the key size AES-256 needs.
  const Aes256Cbc::Key key = Sha256::digest(std::string_view(Const::kDefaultCatalogPassPhrase));
  const std::string plain = "{\"FONT_CONTENT\": [], \"version\": \"" + version + "\"}";
  writeFile("fontserver/uploads/json/fontcontents.json",
            Base64::encode(Aes256Cbc::encrypt(asBytes(plain), key, Aes256Cbc::Iv{}, "test")));
  // The page launch uses as the probe address when online.
  writeFile("index.html", "<html></html>");
}

// calls and logged are not cleared, so after a second launch they hold the entries of both.
void ContentScene::launch(bool online, bool realScreens) {
  workers.reset();
  app.reset();
  Const::resetForTests();
  // Without a server the addresses still need a port; a closed one refuses the connection instead
  // of leaving it to hang.
  const std::string base = m_server ? url("/") : "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
  // online changes the probe address alone. The content addresses stay on the server, and with no
  // server started even launch(true) finds nobody to answer.
  Const::configure({base, base + "fontserver/", base + "adserver/",
                    online ? base + "index.html" : "http://127.0.0.1:" + std::to_string(closedPort()) + "/", ""});

  app = std::make_unique<App>();
  app->log().setSink([this](LogLevel level, std::string_view m) {
    logged += std::string(Log::levelName(level)) + ": " + std::string(m) + "\n";
  });
  ScriptedDeviceOptions options;
  options.layout = StorageLayout::under((m_folder / "home").string(), LETROVA_SOURCE_DIR "/screens/assets");
  options.layout->privateDataFolder = m_dataRoot;
  options.clock = [this] { return app->time(); };
  device = makeScriptedServices(std::move(options));
  app->scene().services().set<DeviceServices>(&device);
  app->scene().services().set<HttpClient>(m_client.get());
  // The test's own stall limit (none unless a test sets one) stays.
  DownloadLimits limits;
  // Read once here, so a test that wants a stall limit sets it on m_client before launch.
  limits.stall = m_client->stallLimit();
  downloads = std::make_unique<DownloadService>(*m_client, limits);
  app->scene().services().set<DownloadService>(downloads.get());
  workers = std::make_unique<WorkerPool>(*app, 2);
  app->scene().services().set<WorkerPool>(workers.get());
  app->addNetworkPump([this] { m_client->pump(); });
  addControlLayoutPass(*app);
  ComponentCatalog::registerAll(app->registry());
  // Record the readers' calls after the real ones the registration wired.
  CatalogDownloadChain::Readers& wired = CatalogDownloadChain::readers(app->registry());
  // A copy, not a reference: the hooks are overwritten through wired below, and a ReadingJSON that
  // called wired.ReadingJSON would call itself without end.
  const CatalogDownloadChain::Readers readers = wired;
  // Recorded only; the real reader is not called, not even on the real screens.
  wired.setStickerContentData = [this](TamplateData&) { calls.push_back("setStickerContentData"); };
  // The small scene has no lists to fill; the real screens read the catalogs for real.
  wired.ReadingJSON = [this, readers, realScreens](layerCreator& hub) {
    calls.push_back("ReadingJSON");
    if (realScreens && readers.ReadingJSON) readers.ReadingJSON(hub);
  };
  if (realScreens) {
    const std::filesystem::path screens = LETROVA_SOURCE_DIR "/screens";
    ViewAssets::setTextureResolver(app->registry(), ViewAssets::folderTextureResolver(screens / "assets"));
    ScreenLoader(app->scene(), screens).loadFile("main.xml", app->root());
  } else {
    ScreenLoader(app->scene(), std::filesystem::temp_directory_path())
        .loadText(kSmallScene, app->root(), "content.xml");
  }
}

bool ContentScene::runUntil(const std::function<bool()>& condition) {
  // 3000 rounds of 5 ms make the 15 seconds. The condition is tested before the first step, so one
  // that already holds costs no frame.
  for (int i = 0; i < 3000 && !condition(); ++i) {
    app->step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Evaluated once more after the loop, so the condition must be repeatable without side effects.
  return condition();
}

void ContentScene::runFrames(int n) {
  // No sleep between frames, so little real time passes for the network or the workers.
  for (int i = 0; i < n; ++i) app->step();
}

Node& ContentScene::at(const std::string& path) const {
  Node* node = app->scene().find(path);
  if (!node) throw std::runtime_error("no node " + path);
  return *node;
}

void ContentScene::tap(const Node& node) {
  // The centre is in the node's own coordinates and the pointer works in world ones, hence the
  // transform.
  const Vec2 centre = node.worldTransform().apply(node.rect().center());
  app->input().pointerDown(1, centre);
  // The press gets a frame of its own, so the app sees it before the release.
  app->step();
  app->input().pointerUp(1, centre);
  app->step();
}

// Valid only after launch, as the app does not exist before it.
layerCreator& ContentScene::hub() const { return *app->scene().find("/Controller")->getComponent<layerCreator>(); }

}  // namespace letrova::test
