// The editor by hand in a real window on a virtual X server: the mouse and the keyboard as SDL events, through
// the window's input mapping, in a window wider than the portrait canvas (so through the letterbox too).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppAssembly.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/controls/InputField.h"
#include "platform/scene/Node.h"
#include "platform/window/Window.h"
#include "shell/Const.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/TempFolder.h"
#include "tests/platform/window/XServerTest.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

void push(SDL_Event e) { SDL_PushEvent(&e); }

void mouse(Uint32 type, Vec2 at) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  push(e);
}

void key(SDL_Keycode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  push(e);
}

void text(const char* typed) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, typed, sizeof(e.text.text) - 1);
  push(e);
}

// Where a node's centre is in the window, in points (top-left origin): through the screen image's rect.
Vec2 windowPointOf(const Window& window, const Node& node) {
  const Vec2 image = node.worldTransform().apply(node.rect().center());
  const Rect shown = window.screenRect();
  const Vec2 drawable = window.drawablePixels();
  const Vec2 points = window.windowPoints();
  return {(shown.x + image.x) * points.x / drawable.x, (shown.y + shown.height - image.y) * points.y / drawable.y};
}

class WindowEditingTest : public test::XServerTest {
 protected:
  // The app's storage in a folder of the test's own, never the real home.
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped()) return;
    m_environment.set("HOME", m_home.path().string());
    m_environment.set("XDG_DATA_HOME", (m_home / ".local/share").string());
    m_environment.set("XDG_CONFIG_HOME", (m_home / ".config").string());
  }

  testing::TempFolder m_home;
  testing::EnvironmentGuard m_environment;
};

TEST_F(WindowEditingTest, TypeATextDragItWithTheMouseAndDeleteItWithTheKeyboard) {
  WindowOptions options;
  options.width = 900;  // wider than the canvas's shape: the image is 540 x 960, with bars left and right
  options.height = 960;
  options.frameLimit = 24;
  // What the hand does after each frame period, by its number.
  std::map<long, std::function<void(Window&)>> hand;
  options.afterFrame = [&hand](Window& w) {
    if (auto it = hand.find(w.framesPassed()); it != hand.end()) it->second(w);
  };
  std::unique_ptr<Window> window = Window::open(options);
  ASSERT_EQ(window->screenRect(), (Rect{180, 0, 540, 960}));
  AppAssembly assembly(window->screenPixels(), AppAssembly::Devices::Scripted,
                       fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets");
  assembly.app().log().setSink([](LogLevel, std::string_view) {});
  assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  layerCreator& editor = *layerCreator::_instance(assembly.app().scene());
  // The editing screen open, as a blank creation opens it.
  assembly.app().scene().find("mainScreenCanvas")->setActive(false);
  editor.EditingScreen->setActive(true);
  editor.CaptureObject->setActive(true);

  Node* layer = nullptr;  // destroyed by the Delete at the end: read only while the window runs
  std::string layerName;
  Vec2 before;
  std::vector<std::string> failures;
  const Vec2 addText = windowPointOf(*window, *editor.EditingScreen->find("MainTools/AddText"));
  hand[3] = [&](Window&) { mouse(SDL_MOUSEBUTTONDOWN, addText); };
  hand[4] = [&](Window&) { mouse(SDL_MOUSEBUTTONUP, addText); };
  // The popup has the focus: typing needs no click; Enter confirms.
  hand[6] = [&](Window&) {
    text("Sophia");
    key(SDLK_RETURN);
  };
  Vec2 from;
  hand[8] = [&](Window& w) {
    const std::vector<Node*> layers = editor.videoArea->children();
    if (layers.size() != 2) {
      failures.push_back("no layer after typing and Enter");
      w.requestClose();
      return;
    }
    layer = layers[1];
    layerName = layer->name();
    before = layer->anchoredPosition();
    from = windowPointOf(w, *layer);
    mouse(SDL_MOUSEBUTTONDOWN, from);
  };
  for (int step = 1; step <= 10; ++step) {
    hand[8 + step] = [&, step](Window&) { mouse(SDL_MOUSEMOTION, from + Vec2{10.0f * step, -4.0f * step}); };
  }
  hand[19] = [&](Window&) { mouse(SDL_MOUSEBUTTONUP, from + Vec2{100.0f, -40.0f}); };
  Vec2 after;
  hand[21] = [&](Window&) {
    after = layer->anchoredPosition();
    key(SDLK_DELETE);
  };
  window->run(assembly.app(), assembly.renderer());

  ASSERT_TRUE(failures.empty()) << failures.front();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layerName, "Sophia");
  // 100 points right and 40 up in a window of one pixel a point, on a canvas scaled by 960 / 1920.
  EXPECT_NEAR(after.x - before.x, 200.0f, 1e-3f);
  EXPECT_NEAR(after.y - before.y, 80.0f, 1e-3f);
  EXPECT_EQ(editor.videoArea->childCount(), 1) << "Delete removed the selected layer";
}

}  // namespace
}  // namespace letrova
