// The same road as the save scenario, by hand in the real window on a virtual X server: the mouse (SDL mouse
// events at the points where the window shows the controls) starts a creation and opens the text popup, the
// keyboard types a name and confirms it, the mouse saves; the picture is then found in My Creations, and a click
// on it opens the preview. The save's confirmation is answered by the scripted dialogs (the desktop's message box
// would wait for a person).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

#include "app/AppAssembly.h"
#include "catalog/TamplateData.h"
#include "export/CaptureControl.h"
#include "export/MyCreation.h"
#include "platform/device/ScriptedDialogService.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/window/Window.h"
#include "shell/Const.h"
#include "tests/app/WindowHand.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/FolderEntries.h"
#include "tests/platform/formats/TempFolder.h"
#include "tests/app/WindowHand.h"
#include "tests/platform/window/XServerTest.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

using test::HandRoad;
using test::pointOf;
using test::pushMouseButton;

class SaveWindowTest : public test::OfflineWindowTest {
 protected:

  // A click at the node found at path when the step runs: press in one period, release in the next.
  void click(HandRoad& road, std::string path) {
    auto at = std::make_shared<SDL_Point>();
    road.then("press " + path, [this, path, at](Window& window) {
      Node* node = m_app->app().scene().find(path);
      if (!node || !node->activeInHierarchy()) return false;  // not shown yet: try again next period
      *at = pointOf(window, *node);
      pushMouseButton(SDL_MOUSEBUTTONDOWN, *at);
      return true;
    });
    road.then("release", [at](Window&) {
      pushMouseButton(SDL_MOUSEBUTTONUP, *at);
      return true;
    });
    road.wait(2);
  }

  std::unique_ptr<AppAssembly> m_app;
};

TEST_F(SaveWindowTest, TypeSaveAndFindItInTheGalleryWithMouseAndKeyboard) {
  WindowOptions options;
  options.width = 540;
  options.height = 960;
  options.frameLimit = 1200;  // a bound, should something never show
  HandRoad road;
  options.afterFrame = [&road](Window& window) { road.advance(window); };
  const std::unique_ptr<Window> window = Window::open(options);
  m_app = std::make_unique<AppAssembly>(window->screenPixels(), AppAssembly::Devices::Scripted);
  m_app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  // The splash's five seconds are not part of the road.
  TamplateData::_instance(m_app->app().scene())->splaceScreenControl();
  m_app->devices().scripted.dialogs->queueAnswer(true);

  click(road, "/mainScreenCanvas/BlankCreation");
  click(road, "/EditingScreen/MainTools/AddText");
  road.then("type", [](Window&) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Sophia", sizeof text.text.text);
    SDL_PushEvent(&text);
    return true;
  });
  road.then("Enter", [](Window&) {
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.state = SDL_PRESSED;
    enter.key.keysym.sym = SDLK_RETURN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&enter);
    return true;
  });
  road.wait(2);
  click(road, "/EditingScreen/TopBar/Save");
  // The save runs at the end of a frame; then the creations tab shows the picture as its last item.
  std::string itemPath;
  road.then("the new item", [this, &itemPath](Window&) {
    Node& items = *m_app->app().scene().find("/mainScreenCanvas/MyCreations/CreationsList/CreationItems");
    if (items.childCount() == 0 || !items.activeInHierarchy()) return false;
    itemPath = items.children().back()->path();
    return true;
  });
  road.then("click the new item", [this, &road, &itemPath](Window&) {
    click(road, "/" + itemPath);
    road.then("the preview",
              [this](Window&) { return m_app->app().scene().find("/mainScreenCanvas/CreationPreview")->activeSelf(); });
    road.wait(2);
    return true;
  });

  window->run(m_app->app(), m_app->renderer());
  ASSERT_EQ(road.waitingAt(), "") << "the road stopped there after " << window->framesPassed() << " frame periods";

  const fs::path album = m_root.path() / "home/Pictures/Letrova";
  const std::vector<std::string> saved = testing::entryNames(album);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(itemPath.substr(itemPath.rfind('/') + 1), saved[0]);
  // The typed name is in the picture, at the canvas's reference size whatever the window's.
  const gfx::TexturePtr picture = gfx::Texture::loadFile(album / saved[0]);
  EXPECT_EQ(picture->width(), 1080);
  long pink = 0;
  for (std::size_t i = 0; i < picture->pixels().size(); i += 4) {
    if (picture->pixels()[i + 3] == 255 && picture->pixels()[i] > 180 && picture->pixels()[i + 1] < 80) ++pink;
  }
  EXPECT_GT(pink, 3000);
  // The window shows the preview of it: the name's colour in the middle of the card.
  const gfx::TexturePtr shown = window->readPresented();
  long pinkShown = 0;
  for (int y = 0; y < shown->height(); ++y) {
    for (int x = 0; x < shown->width(); ++x) {
      const gfx::Rgba8 p = shown->getPixel(x, y);
      if (p.r > 180 && p.g < 80 && p.b > 60 && p.b < 140) ++pinkShown;
    }
  }
  EXPECT_GT(pinkShown, 500);
}

}  // namespace
}  // namespace letrova
