// The editor's habits by hand in a real window on a virtual X server, through SDL events: a drag that snaps to the
// canvas's centre line and one that does not with Alt held; Ctrl+D, the arrows, Ctrl+C and Ctrl+V, Tab; the layer
// rows' lock and eye buttons clicked with the mouse; a font file dropped on the window. With LETROVA_WINDOW_SHOTS
// set to a folder, what the window showed at each stage is written there as PNG (to look at).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AppAssembly.h"
#include "app/Launcher.h"
#include "canvas/LayerSelection.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "catalog/TamplateData.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/TextView.h"
#include "platform/window/Window.h"
#include "shell/Const.h"
#include "tests/app/WindowHand.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/TempFolder.h"
#include "tests/platform/window/XServerTest.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using test::HandRoad;

class WindowHabitsTest : public test::OfflineWindowTest {
 protected:

  // A 540 x 960 window (half the reference: a screen pixel is two canvas units) on the editor of a blank creation.
  void open() {
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.frameLimit = 2000;  // a bound, should something never show
    options.afterFrame = [this](Window& window) { road.advance(window); };
    window = Window::open(options);
    app = std::make_unique<AppAssembly>(window->screenPixels(), AppAssembly::Devices::Scripted);
    app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    TamplateData::_instance(app->app().scene())->splaceScreenControl();
    click("/mainScreenCanvas/BlankCreation");
  }
  void run() {
    WindowServices services;
    services.fileDropped = [this](const std::string& path) { dropFile(app->app(), path); };
    window->run(app->app(), app->renderer(), services);
  }
  Node* find(const std::string& path) const { return app->app().scene().find(path); }
  layerCreator& editor() const { return *layerCreator::_instance(app->app().scene()); }
  std::vector<Node*> layers() const {
    std::vector<Node*> all = editor().videoArea->children();
    all.erase(all.begin());
    return all;
  }
  Node* selected() const {
    objectEdit* shown = editor().part<LayerSelection>().shownSelection();
    return shown ? &shown->node() : nullptr;
  }

  // A click at the node found at path when the step runs: press in one period, release in the next.
  void click(std::string path) {
    clickNode([this, path] { return find(path); }, path);
  }
  // The same at the node that node() gives when the step runs.
  void clickNode(std::function<Node*()> node, const std::string& what) {
    auto at = std::make_shared<SDL_Point>();
    road.then("press " + what, [node, at](Window& w) {
      Node* n = node();
      if (!n || !n->activeInHierarchy()) return false;  // not shown yet: try again next period
      Node& shownNode = *n;
      *at = test::pointOf(w, shownNode);
      test::pushMouseButton(SDL_MOUSEBUTTONDOWN, *at);
      return true;
    });
    road.then("release", [at](Window&) {
      test::pushMouseButton(SDL_MOUSEBUTTONUP, *at);
      return true;
    });
    road.wait(2);
  }
  // A mouse drag from the centre of the node that node() gives when it starts, by `by` window points in the end;
  // first 40 points right of that (past the drag threshold), then back to `by`. A shot named shot, when given, is
  // taken while the button is still down.
  void drag(std::function<Node*()> node, SDL_Point by, const char* shot = nullptr) {
    auto from = std::make_shared<SDL_Point>();
    road.then("press to drag", [node, from](Window& w) {
      Node* n = node();
      if (!n) return false;
      *from = test::pointOf(w, *n);
      test::pushMouseButton(SDL_MOUSEBUTTONDOWN, *from);
      return true;
    });
    for (const int step : {10, 20, 30, 40}) {
      road.then("move", [from, step](Window&) {
        test::pushMouseMotion({from->x + step, from->y}, true);
        return true;
      });
    }
    road.then("move back", [from, by](Window&) {
      test::pushMouseMotion({from->x + by.x, from->y + by.y}, true);
      return true;
    });
    road.wait(1);
    if (shot) takeShot(shot);
    road.then("release", [from, by](Window&) {
      test::pushMouseButton(SDL_MOUSEBUTTONUP, {from->x + by.x, from->y + by.y});
      return true;
    });
    road.wait(2);
  }
  void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    road.then("key", [code, mod](Window&) {
      test::pushKey(SDL_KEYDOWN, code, mod);
      return true;
    });
    road.wait(1);
  }
  void typeLayer(const char* text) {
    click("/EditingScreen/MainTools/AddText");
    road.then("type", [text](Window&) {
      test::pushText(text);
      return true;
    });
    key(SDLK_RETURN);
  }
  void check(std::function<void()> what) {
    road.then("check", [what](Window&) {
      what();
      return true;
    });
  }
  void takeShot(std::string name) {
    road.then("shot " + name, [name](Window& w) {
      test::keepShot(w, name + ".png");
      return true;
    });
  }
  void finish() {
    run();
    ASSERT_EQ(road.waitingAt(), "") << "the road stopped there after " << window->framesPassed() << " frame periods";
  }

  HandRoad road;
  std::unique_ptr<Window> window;
  std::unique_ptr<AppAssembly> app;
};

TEST_F(WindowHabitsTest, ADragSnapsToTheCanvasCentreUnlessAltIsHeld) {
  open();
  typeLayer("Sophia");
  Vec2 start;
  check([&] { start = layers().at(0)->anchoredPosition(); });
  // 3 points right of where it started: within the snapping distance of the centre line it started on.
  drag([this] { return layers().empty() ? nullptr : layers()[0]; }, {3, 0}, "snap-guide");
  Vec2 snapped;
  check([&] { snapped = layers().at(0)->anchoredPosition(); });
  // The same with Alt held (down before the drag, up after it).
  key(SDLK_LALT);
  drag([this] { return layers().empty() ? nullptr : layers()[0]; }, {3, 0}, "alt-no-guide");
  road.then("Alt up", [](Window&) {
    test::pushKey(SDL_KEYUP, SDLK_LALT, KMOD_LALT);
    return true;
  });
  road.wait(1);
  Vec2 free;
  check([&] { free = layers().at(0)->anchoredPosition(); });
  finish();
  EXPECT_NEAR(snapped.x, start.x, 1e-3f) << "held to the centre line";
  EXPECT_NEAR(free.x - snapped.x, 6.0f, 1e-3f) << "3 points are 6 canvas units, unsnapped";
}

TEST_F(WindowHabitsTest, DuplicateNudgeCopyPasteAndTabFromTheKeyboard) {
  open();
  typeLayer("Sophia");
  Vec2 start;
  check([&] { start = layers().at(0)->anchoredPosition(); });
  key(SDLK_d, KMOD_LCTRL);
  takeShot("duplicated");
  std::size_t afterDuplicate = 0;
  Vec2 copyAt;
  bool copySelected = false;
  check([&] {
    afterDuplicate = layers().size();
    copyAt = layers().at(1)->anchoredPosition();
    copySelected = selected() == layers()[1];
  });
  key(SDLK_RIGHT);
  key(SDLK_UP, KMOD_LSHIFT);
  Vec2 nudged;
  check([&] { nudged = layers().at(1)->anchoredPosition(); });
  key(SDLK_c, KMOD_LCTRL);
  key(SDLK_v, KMOD_LCTRL);
  takeShot("pasted");
  std::size_t afterPaste = 0;
  check([&] { afterPaste = layers().size(); });
  key(SDLK_TAB);
  Node* afterTab = nullptr;
  check([&] { afterTab = selected(); });
  finish();
  EXPECT_EQ(afterDuplicate, 2u);
  EXPECT_TRUE(copySelected);
  EXPECT_EQ(copyAt, start + Vec2(40, -40));
  EXPECT_EQ(nudged, copyAt + Vec2(1, 10)) << "Right by 1, Shift+Up by 10";
  EXPECT_EQ(afterPaste, 3u);
  EXPECT_EQ(afterTab, layers().at(0)) << "after the top one, round to the lowest";
}

TEST_F(WindowHabitsTest, TheRowsLockAndEyeButtonsLockAndHideWithTheMouse) {
  open();
  typeLayer("Sophia");
  key(SDLK_d, KMOD_LCTRL);
  click("/EditingScreen/TopBar/LayerButton");
  // The copy, on top, is locked; the original hidden.
  const auto rowButton = [this](std::size_t layer, const char* button) {
    return [this, layer, button]() -> Node* {
      const std::vector<Node*> all = layers();
      if (all.size() <= layer) return nullptr;
      Node* row = all[layer]->getComponent<objectEdit>()->targetScrolObct.get();
      return row ? row->find(button) : nullptr;
    };
  };
  clickNode(rowButton(1, "Lock"), "the copy's lock");
  clickNode(rowButton(0, "Eye"), "the original's eye");
  takeShot("locked-and-hidden");
  click("/EditingScreen/TopBar/LayerButton");
  Vec2 before;
  check([&] { before = layers().at(1)->anchoredPosition(); });
  // A drag on the locked layer does not move it.
  drag([this] { return layers().size() < 2 ? nullptr : layers()[1]; }, {30, 0});
  Vec2 lockedAt;
  check([&] { lockedAt = layers().at(1)->anchoredPosition(); });
  finish();
  const std::vector<Node*> all = layers();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[1]->getComponent<objectEdit>()->isLocked);
  EXPECT_TRUE(all[0]->getComponent<objectEdit>()->isHidden());
  EXPECT_FALSE(all[0]->activeInHierarchy()) << "not drawn";
  EXPECT_EQ(lockedAt, before) << "the drag did not move the locked layer";
}

TEST_F(WindowHabitsTest, AFontFileDroppedOnTheWindowJoinsTheFontListAndTheSelectedText) {
  const fs::path font = m_root.path() / "Dropped.ttf";
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", font);
  open();
  typeLayer("Sophia");
  click("/EditingScreen/bottomButtons/Font");
  road.then("drop", [font](Window&) {
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup(font.c_str());
    SDL_PushEvent(&drop);
    return true;
  });
  road.wait(3);
  takeShot("font-dropped");
  std::string fontName;
  check([&] {
    const TextView* main = layers().at(0)->find("TextStack/Face/MainText")->getComponent<TextView>();
    fontName = main->font() ? main->font()->name() : "";
  });
  finish();
  EXPECT_EQ(fontName, "Dropped.ttf");
  EXPECT_NE(find("/EditingScreen/Overlays/Panels/FontButtons/FontList/fontBtnParent/File_Dropped.ttf"), nullptr);
}

}  // namespace
}  // namespace letrova
