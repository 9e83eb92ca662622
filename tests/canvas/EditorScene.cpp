/*
 * Sets up and tears down the fixture the canvas tests share, and gives them short ways to reach
 * its nodes. The constructor registers the component types and hands the scene its device services
 * before it loads the screens, then keeps the controller in editor, which the helpers go through.
 * Lookups that find nothing throw, so a test stops there with the path in the message.
 */
#include "tests/canvas/EditorScene.h"

#include <stdlib.h>

#include <filesystem>

#include "app/ComponentCatalog.h"
#include "canvas/LayerHandles.h"
#include "platform/controls/InputField.h"
#include "platform/device/StorageLayout.h"
#include "platform/device/ToastService.h"
#include "platform/screen/ScreenLoader.h"

namespace letrova::test {

namespace {

std::string makeTempRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "letrova-canvas-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the path of the folder just made.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

}  // namespace

EditorScene::EditorScene() : tempRoot(makeTempRoot()) {
  ComponentCatalog::registerAll(registry);
  ScriptedDeviceOptions options;
  options.layout = StorageLayout::under(tempRoot, tempRoot + "/assets");
  // Time stands still at 0, so results do not depend on how long a test runs.
  options.clock = [] { return 0.0; };
  services = makeScriptedServices(std::move(options));
  scene.services().set<DeviceServices>(&services);
  ScreenLoader(scene, std::filesystem::path(LETROVA_SOURCE_DIR) / "screens").loadFile("main.xml", scene.root());
  editor = layerCreator::_instance(scene);
  if (!editor) throw std::runtime_error("the screens made no editor controller");
  // The editing screen as the canvas builder opens it.
  at("/mainScreenCanvas").setActive(false);
  editor->EditingScreen->setActive(true);
  editor->CaptureObject->setActive(true);
}

EditorScene::~EditorScene() {
  std::error_code error;
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the whole test run.
  std::filesystem::remove_all(tempRoot, error);
}

Node& EditorScene::at(const std::string& path) const {
  Node* node = scene.find(path);
  if (!node) throw std::runtime_error("no node at " + path);
  return *node;
}

std::vector<Node*> EditorScene::layers() const {
  std::vector<Node*> all = layerArea().children();
  // Child 0 of the area is not a layer, so the area must have at least that child.
  all.erase(all.begin());
  return all;
}

void EditorScene::typeAndConfirm(const std::string& text) {
  layerOps().setPopup();
  editor->inputTxt->setText(text);
  layerOps().editTextOkBtnClick();
}

objectEdit& EditorScene::edit(const Node& layer) {
  objectEdit* component = layer.getComponent<objectEdit>();
  if (!component) throw std::runtime_error("no objectEdit on " + layer.path());
  return *component;
}

TextView& EditorScene::view(const Node& layer, std::size_t i) { return *edit(layer).editText.at(i); }

float EditorScene::handleAlpha(const Node& layer) {
  return layer.getComponent<LayerHandles>()->controlButtons->alpha();
}

std::vector<std::string> EditorScene::openPanels() const {
  std::vector<std::string> names;
  for (const NodeRef& panel : editor->editingPanels()) {
    // Empty references are skipped, and the names keep the order of editingPanels().
    if (panel && panel->activeSelf()) names.push_back(panel->name());
  }
  return names;
}

}  // namespace letrova::test
