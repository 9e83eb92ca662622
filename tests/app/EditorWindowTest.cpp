// The editor by hand in a real window on a virtual X server, with the desktop's device services: confirmations
// answered with the keyboard and the mouse, handles after a pinch (Ctrl and the wheel), a layer dragged past the
// canvas's edge, and the layer list's rows. Set LETROVA_WINDOW_SHOTS to a folder to keep what the window showed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppAssembly.h"
#include "canvas/LayerHandles.h"
#include "canvas/TextElementLayer.h"
#include "hub/layerCreator.h"
#include "catalog/TamplateData.h"
#include "platform/device/DesktopDialogService.h"
#include "platform/render/DialogOverlay.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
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

// The on-screen length of a node's rect side, in screen pixels.
float screenWidth(const Node& node) {
  const Vec2 side = node.worldTransform().applyVector({node.rect().width, 0.0f});
  return std::hypot(side.x, side.y);
}
float screenHeight(const Node& node) {
  const Vec2 side = node.worldTransform().applyVector({0.0f, node.rect().height});
  return std::hypot(side.x, side.y);
}

bool isPink(const gfx::Rgba8& p) { return p.r > 180 && p.g < 90 && p.b > 60 && p.b < 150; }

class EditorWindowTest : public test::OfflineWindowTest {
 protected:
  // A 540 x 960 window (the canvas at half its size) with the app on the desktop's devices, and the road it runs.
  void open() {
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.frameLimit = 1500;  // a bound, should something never show
    options.afterFrame = [this](Window& window) { m_road.advance(window); };
    m_window = Window::open(options);
    m_app = std::make_unique<AppAssembly>(m_window->screenPixels(), AppAssembly::Devices::Desktop,
                                          fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets");
    m_app->app().log().setSink([](LogLevel, std::string_view) {});
    m_app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    TamplateData::_instance(m_app->app().scene())
        ->splaceScreenControl();  // the splash's five seconds are not part of the road
  }
  void run() {
    WindowServices services;
    services.dialogs = m_app->desktopDialogs();
    m_window->run(m_app->app(), m_app->renderer(), services);
  }

  Node* find(const std::string& path) { return m_app->app().scene().find(path); }
  layerCreator& editor() { return *layerCreator::_instance(m_app->app().scene()); }
  const ConfirmRequest* card() { return m_app->desktopDialogs()->open(); }
  std::vector<Node*> layers() {
    std::vector<Node*> out = editor().videoArea->children();
    out.erase(out.begin());
    return out;
  }

  // A press and a release at a point (read when the step runs).
  void clickAt(std::string what, std::function<SDL_Point(Window&)> where) {
    auto at = std::make_shared<SDL_Point>();
    m_road.then("press " + what, [where, at](Window& window) {
      *at = where(window);
      test::pushMouseButton(SDL_MOUSEBUTTONDOWN, *at);
      return true;
    });
    m_road.then("release " + what, [at](Window&) {
      test::pushMouseButton(SDL_MOUSEBUTTONUP, *at);
      return true;
    });
    m_road.wait(3);
  }
  // A click on the node at path, once it shows.
  void click(const std::string& path) {
    m_road.then("wait for " + path, [this, path](Window&) {
      const Node* node = find(path);
      return node && node->activeInHierarchy();
    });
    clickAt(path, [this, path](Window& window) { return test::pointOf(window, *find(path)); });
  }
  void key(SDL_Keycode code, const std::string& what) {
    m_road.then(what, [code](Window&) {
      test::pushKey(SDL_KEYDOWN, code);
      test::pushKey(SDL_KEYUP, code);
      return true;
    });
    m_road.wait(3);
  }
  // The text popup from the tool bar, the name typed, Enter.
  void addText(const std::string& name) {
    click("/EditingScreen/MainTools/AddText");
    m_road.then("type " + name, [name](Window&) {
      test::pushText(name.c_str());
      return true;
    });
    key(SDLK_RETURN, "Enter after " + name);
  }
  // A drag with the button held, from a point to another in steps of one frame period each.
  void drag(std::string what, std::function<SDL_Point(Window&)> from, SDL_Point by, int steps = 10) {
    auto start = std::make_shared<SDL_Point>();
    m_road.then("press " + what, [from, start](Window& window) {
      *start = from(window);
      test::pushMouseMotion(*start, false);
      test::pushMouseButton(SDL_MOUSEBUTTONDOWN, *start);
      return true;
    });
    for (int i = 1; i <= steps; ++i) {
      m_road.then("move " + what, [start, by, i, steps](Window&) {
        test::pushMouseMotion({start->x + by.x * i / steps, start->y + by.y * i / steps}, true);
        return true;
      });
    }
    m_road.then("release " + what, [start, by](Window&) {
      test::pushMouseButton(SDL_MOUSEBUTTONUP, {start->x + by.x, start->y + by.y});
      return true;
    });
    m_road.wait(3);
  }
  void check(std::string what, std::function<void(Window&)> body) {
    m_road.then(std::move(what), [body](Window& window) {
      body(window);
      return true;
    });
  }
  // Runs the road; fails when it stopped before its end.
  void runRoad() {
    run();
    ASSERT_EQ(m_road.waitingAt(), "") << "the road stopped there after " << m_window->framesPassed()
                                      << " frame periods";
  }

  std::unique_ptr<Window> m_window;
  std::unique_ptr<AppAssembly> m_app;
  HandRoad m_road;
};

// Back on a canvas with a layer asks on a card over the dimmed screen; Escape and the No button keep the editor,
// Enter and the Yes button leave it. On an untouched canvas Back leaves without asking.
TEST_F(EditorWindowTest, TheConfirmationCardAnswersEnterEscapeAndItsButtons) {
  open();
  const auto buttonPoint = [](bool yes) {
    return [yes](Window& window) {
      const DialogOverlay::Layout card = DialogOverlay::layout(window.screenPixels());
      return test::windowPoint(window, (yes ? card.yes : card.no).center());
    };
  };
  click("/mainScreenCanvas/BlankCreation");
  addText("Sophia");
  gfx::Rgba8 barBefore{};
  const SDL_Point barPoint{20, 20};  // the top bar, beside the Back arrow
  check("the top bar's colour", [&](Window& window) { barBefore = window.readPresented()->getPixel(20, 20); });
  click("/EditingScreen/TopBar/Back");
  check("the card shows", [&](Window& window) {
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->title, "Confirm Back?");
    const gfx::TexturePtr shown = window.readPresented();
    const gfx::Rgba8 bar = shown->getPixel(barPoint.x, barPoint.y);
    EXPECT_LT(bar.r + bar.g + bar.b, (barBefore.r + barBefore.g + barBefore.b) * 6 / 10) << "the screen is dimmed";
    const DialogOverlay::Layout layout = DialogOverlay::layout(window.screenPixels());
    const SDL_Point inCard = test::windowPoint(window, {layout.card.x + 6.0f, layout.card.center().y});
    EXPECT_EQ(shown->getPixel(inCard.x, inCard.y).r, 255) << "the card is white";
    test::keepShot(window, "dialog-back.png");
  });
  key(SDLK_ESCAPE, "Escape");
  check("Escape kept the editor", [&](Window&) {
    EXPECT_EQ(card(), nullptr);
    EXPECT_TRUE(editor().EditingScreen->activeSelf());
    EXPECT_EQ(layers().size(), 1u);
  });
  click("/EditingScreen/TopBar/Back");
  clickAt("No", buttonPoint(false));
  check("No kept the editor", [&](Window&) {
    EXPECT_EQ(card(), nullptr);
    EXPECT_TRUE(editor().EditingScreen->activeSelf());
  });
  click("/EditingScreen/TopBar/Back");
  key(SDLK_RETURN, "Enter");
  check("Enter left the editor", [&](Window&) {
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(editor().EditingScreen->activeSelf());
  });
  click("/mainScreenCanvas/BlankCreation");
  addText("Liam");
  click("/EditingScreen/TopBar/Back");
  clickAt("Yes", buttonPoint(true));
  check("Yes left the editor", [&](Window&) { EXPECT_FALSE(editor().EditingScreen->activeSelf()); });
  click("/mainScreenCanvas/BlankCreation");
  click("/EditingScreen/TopBar/Back");
  check("an untouched canvas left at once", [&](Window&) {
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(editor().EditingScreen->activeSelf());
  });
  runRoad();
}

// A pinch (Ctrl and the wheel) scales the selected layer up and down; its handles keep their size on the screen.
TEST_F(EditorWindowTest, HandlesKeepTheirSizeOnTheScreenAfterAPinch) {
  open();
  click("/mainScreenCanvas/BlankCreation");
  addText("Sophia");
  float button = 0.0f;
  float line = 0.0f;
  const auto handle = [this](const char* name) -> Node& {
    return *layers().at(0)->find(std::string("Handles/") + name);
  };
  check("the handles before", [&](Window& window) {
    ASSERT_EQ(layers().size(), 1u);
    ASSERT_TRUE(layers()[0]->getComponent<LayerHandles>()->handlesShown());
    button = screenWidth(handle("Rotate"));
    line = screenHeight(handle("Top"));
    test::pushMouseMotion(test::pointOf(window, *layers()[0]), false);
  });
  const auto pinch = [&](int notches, const std::string& what) {
    check("pinch " + what, [notches](Window&) {
      test::pushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
      for (int i = 0; i < std::abs(notches); ++i) test::pushWheel(notches > 0 ? 1 : -1);
      return true;
    });
    m_road.wait(12);
    check("let go of Ctrl", [](Window&) { test::pushKey(SDL_KEYUP, SDLK_LCTRL); });
    m_road.wait(4);
  };
  pinch(5, "up");
  check("after the pinch up", [&](Window& window) {
    EXPECT_GT(layers()[0]->localScale().x, 1.5f);
    EXPECT_NEAR(screenWidth(handle("Rotate")), button, 0.01f);
    EXPECT_NEAR(screenHeight(handle("Top")), line, 0.01f);
    test::keepShot(window, "handles-pinched-up.png");
  });
  pinch(-9, "down");
  check("after the pinch down", [&](Window& window) {
    EXPECT_LT(layers()[0]->localScale().x, 0.8f);
    EXPECT_NEAR(screenWidth(handle("Rotate")), button, 0.01f);
    EXPECT_NEAR(screenHeight(handle("Top")), line, 0.01f);
    test::keepShot(window, "handles-pinched-down.png");
  });
  runRoad();
}

// A layer dragged half past the canvas's lower edge is cut there: the dark band below shows nothing of it.
TEST_F(EditorWindowTest, TheCanvasClipsALayerDraggedPastItsEdge) {
  open();
  click("/mainScreenCanvas/BlankCreation");
  addText("Sophia");
  // The canvas is 540 points high in the window's middle: its lower edge is at 750. The text's middle goes there.
  drag("the layer down", [this](Window& window) { return test::pointOf(window, *layers().at(0)); }, {0, 270});
  // A tap on the canvas's free part deselects, so that only the text is left to see.
  clickAt("the free canvas", [](Window&) { return SDL_Point{270, 300}; });
  check("the band below the canvas", [&](Window& window) {
    const gfx::TexturePtr shown = window.readPresented();
    test::keepShot(window, "clipped-canvas.png");
    long inside = 0;
    long outside = 0;
    for (int y = 700; y < 860; ++y) {
      for (int x = 0; x < shown->width(); ++x) {
        if (!isPink(shown->getPixel(x, y))) continue;
        ++(y < 750 ? inside : outside);
      }
    }
    EXPECT_GT(inside, 200) << "the upper half of the text shows on the canvas";
    EXPECT_EQ(outside, 0) << "nothing of it in the band";
  });
  runRoad();
}

// The top layer is the top row; a tap on a row marks it; the bottom row dragged to the top puts its layer on top.
TEST_F(EditorWindowTest, TheLayerListRunsFromTheTopLayerDown) {
  open();
  click("/mainScreenCanvas/BlankCreation");
  for (const char* name : {"Anna", "Ben", "Cleo"}) {
    addText(name);
    // A tap on the canvas's free part deselects: the main tool bar with its Text button shows again.
    clickAt("the free canvas", [](Window&) { return SDL_Point{270, 300}; });
  }
  click("/EditingScreen/TopBar/LayerButton");
  const std::string rows = "/EditingScreen/Overlays/LayerPanel/List/textElementInScrollerParent/";
  const auto row = [this, rows](const char* name) -> Node& {
    Node* found = find(rows + name + "_Element");
    if (!found) throw std::runtime_error(std::string("no row for ") + name);
    return *found;
  };
  const auto rowY = [row](const char* name) {
    const Node& r = row(name);
    return r.worldTransform().apply(r.rect().center()).y;
  };
  const auto marked = [row](const char* name) {
    const Node* mark = row(name).getComponent<TextElementLayer>()->selectedImg.get();
    return mark && mark->activeSelf();
  };
  check("the rows' order", [&](Window&) {
    ASSERT_EQ(layers().size(), 3u);
    EXPECT_GT(rowY("Cleo"), rowY("Ben"));
    EXPECT_GT(rowY("Ben"), rowY("Anna"));
  });
  click(rows + "Ben_Element");
  check("Ben's row marked", [&](Window& window) {
    EXPECT_TRUE(marked("Ben"));
    EXPECT_FALSE(marked("Anna"));
    EXPECT_FALSE(marked("Cleo"));
    test::keepShot(window, "layer-rows.png");
  });
  // Two rows up: from the bottom row to the top one.
  drag("Anna's row to the top",
       [this, rows](Window& window) { return test::pointOf(window, *find(rows + "Anna_Element")); }, {0, -130});
  check("Anna on top", [&](Window& window) {
    std::vector<std::string> names;
    for (Node* layer : layers()) names.push_back(layer->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ben", "Cleo", "Anna"}));
    EXPECT_GT(rowY("Anna"), rowY("Cleo"));
    test::keepShot(window, "layer-rows-dragged.png");
  });
  runRoad();
}

}  // namespace
}  // namespace letrova
