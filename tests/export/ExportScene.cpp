/*
 * Builds the app anew for each test, steps it by hand and offers the shortcuts the export tests
 * share. The constructor prepares the environment and then calls start(), which a test may call
 * again to replace the app while the folders stay. From there the helpers reach the editor through
 * the scene and advance it with frames().
 */
#include "tests/export/ExportScene.h"

#include "canvas/LayerOperations.h"
#include "platform/controls/Button.h"
#include "platform/device/ScriptedDialogService.h"
#include "shell/Const.h"
#include "tests/platform/formats/FolderEntries.h"

namespace letrova::test {

namespace fs = std::filesystem;

// The environment has to be in place before start(). With XDG_DATA_HOME unset, the XDG default
// under HOME applies, which is the path persistentFolder() spells out.
ExportScene::ExportScene() : home(root.path() / "home") {
  fs::create_directories(home);
  m_environment.set("HOME", home.string());
  m_environment.unset("XDG_DATA_HOME");
  m_environment.unset("XDG_CONFIG_HOME");
  m_environment.unset("XDG_CACHE_HOME");
  start();
}

ExportScene::~ExportScene() {
  m_app.reset();
  Const::resetForTests();
}

void ExportScene::start(Vec2 screenSize, bool waitForTheListing) {
  // Destroying the running app first keeps two from existing at once and lets Const be reset with
  // no app left from the last start.
  m_app.reset();
  Const::resetForTests();
  // Nothing listens on port 1: the probe fails at once and the app starts offline.
  ConstOverrides offline;
  offline.serverUrl = "http://127.0.0.1:1/";
  offline.fontServerUrl = "http://127.0.0.1:1/";
  offline.adsServerUrl = "http://127.0.0.1:1/";
  Const::configure(offline);
  m_app = std::make_unique<AppAssembly>(screenSize, AppAssembly::Devices::Scripted);
  m_app->app().log().setSink([this](LogLevel, std::string_view line) { logged += std::string(line) + "\n"; });
  m_app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  frames(1);
  // The album's listing comes back from the workers.
  if (waitForTheListing) settlePictures();
}

void ExportScene::frames(int n) {
  for (int i = 0; i < n; ++i) m_app->app().step(1.0 / 60.0);
}

Node& ExportScene::at(const std::string& path) const {
  Node* node = m_app->app().scene().find(path);
  if (!node) throw std::runtime_error("no node at " + path);
  return *node;
}

void ExportScene::openBlankCreation() {
  at("/mainScreenCanvas/BlankCreation").getComponent<Button>()->click();
  frames(1);
}

Node& ExportScene::addText(const std::string& text) { return editor().part<LayerOperations>().setTamplateName(text); }

void ExportScene::saveAnsweringYes() {
  scripted().dialogs->queueAnswer(true);
  capture().saveWatermark(false);
  frames(1);
}

std::vector<std::string> ExportScene::filesIn(const std::string& folder) { return testing::entryNames(folder); }

// A failed ASSERT returns from this method alone; the calling test runs on, already marked as
// failed.
void ExportScene::settlePictures() { ASSERT_TRUE(m_app->workers().settle(30.0)) << "pictures still being made"; }

std::vector<Node*> ExportScene::items() const { return creations().createdVideParent->children(); }

AlphaCensus alphaCensus(const gfx::Texture& picture) {
  AlphaCensus census;
  const auto pixels = picture.pixels();
  // Four bytes a pixel with alpha last: two pixels are read at bytes 3 and 7.
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] == 0) {
      ++census.clear;
    } else if (pixels[i] == 255) {
      ++census.opaque;
    } else {
      ++census.between;
    }
  }
  return census;
}

}  // namespace letrova::test
