/*
 * Puts the app's screens on a test-sized App and plays a user's hands on them. The constructor
 * registers the components and services, loads the screens, finds the editor controller in the
 * scene and switches from the main screen to the editor. After that the gesture helpers feed
 * pointer events and step frames between them, so handlers have run by the time a test looks at
 * the layers.
 */
#include "tests/gestures/EditorApp.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "app/ComponentCatalog.h"
#include "canvas/LayerHandles.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/controls/InputField.h"
#include "platform/device/StorageLayout.h"
#include "platform/screen/ScreenLoader.h"

namespace letrova::test {

namespace {

// mkdtemp overwrites the six X's in place, so the same string comes back as the name of the folder
// it made.
std::string makeGesturesTempRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "letrova-gestures-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

AppConfig configFor(Vec2 screen) {
  AppConfig config;
  config.screenSize = screen;
  return config;
}

}  // namespace

EditorApp::EditorApp(Vec2 screenPixels) : tempRoot(makeGesturesTempRoot()), app(configFor(screenPixels)) {
  // Kept for a failing test to show; the start-up's probe finds no network here, which is expected.
  app.log().setSink([this](LogLevel, std::string_view message) { log.emplace_back(message); });
  // The component types have to be known before the loader below builds nodes from the screen
  // file.
  ComponentCatalog::registerAll(app.registry());
  ScriptedDeviceOptions options;
  // The assets shipped with the app (the per-letter colour sets among them), read-only.
  options.layout = StorageLayout::under(tempRoot, LETROVA_SOURCE_DIR "/screens/assets");
  options.clock = [this] { return app.time(); };
  services = makeScriptedServices(std::move(options));
  app.scene().services().set<DeviceServices>(&services);
  addControlLayoutPass(app);
  ScreenLoader(app.scene(), std::filesystem::path(LETROVA_SOURCE_DIR) / "screens").loadFile("main.xml", app.root());
  editor = layerCreator::_instance(app.scene());
  if (!editor) throw std::runtime_error("the screens made no editor controller");
  at("/mainScreenCanvas").setActive(false);
  editor->EditingScreen->setActive(true);
  editor->CaptureObject->setActive(true);
  frames(2);
}

EditorApp::~EditorApp() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(tempRoot, error);
}

Node& EditorApp::at(const std::string& path) const {
  Node* node = const_cast<App&>(app).scene().find(path);
  if (!node) throw std::runtime_error("no node at " + path);
  return *node;
}

std::vector<Node*> EditorApp::layers() const {
  std::vector<Node*> all = editor->videoArea->children();
  // Child 0 of the area is no layer; erasing it requires the area to have at least that child.
  all.erase(all.begin());
  return all;
}

Node& EditorApp::typeLayer(const std::string& text) {
  layerOps().setPopup();
  InputField::typeIntoFocused(app.scene(), text);
  layerOps().editTextOkBtnClick();
  frames(1);
  // layers() runs bottom to top, so a layer just added is the last.
  return *layers().back();
}

Node& EditorApp::addSticker(float x, float y) {
  layerOps().setFrameImageFromTexture(nullptr, false, x, y, 200.0f, 200.0f, 1);
  frames(1);
  return *layers().back();
}

void EditorApp::frames(int n) {
  for (int i = 0; i < n; ++i) app.step(1.0 / 60.0);
}

Vec2 EditorApp::centreOf(const Node& node) { return node.worldTransform().apply(node.rect().center()); }

void EditorApp::tap(Vec2 at) {
  const int id = m_nextTouch++;
  app.input().pointerDown(id, at);
  frames(1);
  app.input().pointerUp(id, at);
  frames(1);
}

void EditorApp::drag(Vec2 from, Vec2 delta, int steps, unsigned held) {
  const int id = m_nextTouch++;
  app.input().setHeldModifiers(held);
  app.input().pointerDown(id, from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    // Each position is computed from the start, not from the previous one, so rounding does not
    // build up: 100 pixels in 10 steps give 10, 20 and so on to 100.
    app.input().pointerMove(id, from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    frames(1);
  }
  app.input().pointerUp(id, from + delta);
  frames(1);
  // The modifiers are state of the input, not of the touch, and would otherwise reach the next
  // gesture.
  app.input().setHeldModifiers(0);
}

void EditorApp::pinch(Vec2 centre, float factor, int steps) {
  const int a = m_nextTouch++;
  const int b = m_nextTouch++;
  const Vec2 half{100.0f, 0.0f};
  app.input().pointerDown(a, centre - half);
  app.input().pointerDown(b, centre + half);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    // A factor of 2 in 10 steps gives 1.1, 1.2 and so on to 2.0, so the fingers end 200 pixels
    // either side of the centre.
    const float f = 1.0f + (factor - 1.0f) * (static_cast<float>(i) / static_cast<float>(steps));
    app.input().pointerMove(a, centre - half * f);
    app.input().pointerMove(b, centre + half * f);
    frames(1);
  }
  app.input().pointerUp(a, centre - half * factor);
  app.input().pointerUp(b, centre + half * factor);
  frames(1);
}

Node* EditorApp::selectedLayer() const {
  objectEdit* selected = editor->selectedObjectEdit.get();
  return selected ? &selected->node() : nullptr;
}

bool EditorApp::handlesShown(const Node& layer) {
  const auto* handles = layer.getComponent<LayerHandles>();
  return handles && handles->handlesShown();
}

}  // namespace letrova::test
