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
#include "hub/layerCreator.h"
#include "platform/controls/InputField.h"
#include "platform/formats/FileIo.h"
#include "platform/views/TextView.h"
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
  // A 540 x 960 window that walks the road a step a frame period (at most frameLimit periods, a bound should
  // something never show), with the app on the real screens past its splash; the save's question is answered yes.
  std::unique_ptr<Window> openWindow(HandRoad& road, long frameLimit) {
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.frameLimit = frameLimit;
    options.afterFrame = [&road](Window& window) { road.advance(window); };
    std::unique_ptr<Window> window = Window::open(options);
    m_app = std::make_unique<AppAssembly>(window->screenPixels(), AppAssembly::Devices::Scripted);
    m_app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    // The splash's five seconds are not part of the road.
    TamplateData::_instance(m_app->app().scene())->splaceScreenControl();
    m_app->devices().scripted.dialogs->queueAnswer(true);
    return window;
  }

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

  // A drag of the layer the editor shows last by (dx, dy) window points (y down), over a few frame periods.
  void dragNewestLayer(HandRoad& road, int dx, int dy) {
    auto at = std::make_shared<SDL_Point>();
    road.then("press the layer", [this, at](Window& window) {
      *at = pointOf(window, *layerCreator::_instance(m_app->app().scene())->videoArea->children().back());
      pushMouseButton(SDL_MOUSEBUTTONDOWN, *at);
      return true;
    });
    for (int step = 1; step <= 6; ++step) {
      road.then("move", [at, dx, dy, step](Window&) {
        test::pushMouseMotion({at->x + dx * step / 6, at->y + dy * step / 6}, true);
        return true;
      });
    }
    road.then("release the layer", [at, dx, dy](Window&) {
      pushMouseButton(SDL_MOUSEBUTTONUP, {at->x + dx, at->y + dy});
      return true;
    });
    road.wait(2);
  }

  std::unique_ptr<AppAssembly> m_app;
};

TEST_F(SaveWindowTest, TypeSaveAndFindItInTheGalleryWithMouseAndKeyboard) {
  HandRoad road;
  const std::unique_ptr<Window> window = openWindow(road, 1200);

  click(road, "/mainScreenCanvas/BlankCreation");
  click(road, "/EditingScreen/MainTools/AddText");
  road.then("type", [](Window&) {
    test::pushText("Sophia");
    return true;
  });
  road.then("Enter", [](Window&) {
    test::pushKey(SDL_KEYDOWN, SDLK_RETURN);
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

// Names in other scripts by hand: one composed by an input method (shown in the field while it is composed), one
// pasted with Ctrl+V, one typed; the saved picture shows them in the text colour and the emoji in its own, and the
// draft keeps the names and the fallback fonts they were drawn from.
TEST_F(SaveWindowTest, NamesInOtherScriptsComposedPastedAndTypedAreInThePicture) {
  HandRoad road;
  const std::unique_ptr<Window> window = openWindow(road, 1500);
  const std::string arabic = "\u0645\u062D\u0645\u062F";
  const std::string pasted = "\u738B\u82B3 \U0001F389";
  const std::string devanagari = "\u092A\u094D\u0930\u093F\u092F\u093E";
  auto typed = [](const std::string& text) {
    test::pushText(text.c_str());
    return true;
  };
  auto enter = [&road] {
    road.then("Enter", [](Window&) {
      test::pushKey(SDL_KEYDOWN, SDLK_RETURN);
      return true;
    });
    road.wait(2);
  };
  const std::string field = "/EditingScreen/Overlays/editPopup/Card/Input/Text";

  click(road, "/mainScreenCanvas/BlankCreation");
  click(road, "/EditingScreen/MainTools/AddText");
  road.then("compose", [](Window&) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, "\u0645\u062D\u0645", sizeof event.edit.text);
    event.edit.start = 3;
    SDL_PushEvent(&event);
    return true;
  });
  road.wait(2);
  bool composingShown = false;
  road.then("the composition shows", [&](Window&) {
    Node* text = m_app->app().scene().find(field);
    Node* line = m_app->app().scene().find(field + "/Composing");
    composingShown = text && line && line->activeInHierarchy() && line->sizeDelta().x > 20.0f &&
                     text->getComponent<TextView>()->text() == "\u0645\u062D\u0645";
    return true;
  });
  road.then("commit", [&](Window&) { return InputField::focused(m_app->app().scene()) != nullptr && typed(arabic); });
  road.wait(2);
  enter();
  dragNewestLayer(road, 0, -150);
  // Done with it: the text tools give way to the main tools.
  click(road, "/EditingScreen/bottomButtons/Done");
  click(road, "/EditingScreen/MainTools/AddText");
  road.then("paste", [&](Window&) {
    if (InputField::focused(m_app->app().scene()) == nullptr) return false;  // the popup opens ready for typing
    SDL_SetClipboardText(pasted.c_str());
    test::pushKey(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL);
    return true;
  });
  road.wait(2);
  enter();
  click(road, "/EditingScreen/bottomButtons/Done");
  click(road, "/EditingScreen/MainTools/AddText");
  road.then("type", [&](Window&) { return InputField::focused(m_app->app().scene()) != nullptr && typed(devanagari); });
  road.wait(2);
  enter();
  dragNewestLayer(road, 0, 150);
  std::vector<std::string> layerNames;
  road.then("the layers", [&](Window&) {
    for (Node* layer : layerCreator::_instance(m_app->app().scene())->videoArea->children())
      layerNames.push_back(layer->name());
    return true;
  });
  click(road, "/EditingScreen/TopBar/Save");
  road.then("the new item", [this](Window&) {
    Node& items = *m_app->app().scene().find("/mainScreenCanvas/MyCreations/CreationsList/CreationItems");
    return items.childCount() > 0 && items.activeInHierarchy();
  });
  window->run(m_app->app(), m_app->renderer());
  ASSERT_EQ(road.waitingAt(), "") << "the road stopped there after " << window->framesPassed() << " frame periods";

  EXPECT_TRUE(composingShown) << "the composed letters show in the field, underlined, before they are committed";
  ASSERT_EQ(layerNames.size(), 4u);  // the base node and three layers
  EXPECT_EQ(layerNames[1], arabic);
  EXPECT_EQ(layerNames[2], pasted);
  EXPECT_EQ(layerNames[3], devanagari);

  const fs::path album = m_root.path() / "home/Pictures/Letrova";
  const std::vector<std::string> saved = testing::entryNames(album);
  ASSERT_EQ(saved.size(), 1u);
  const gfx::TexturePtr picture = gfx::Texture::loadFile(album / saved[0]);
  long pink = 0;
  long emoji = 0;
  for (std::size_t i = 0; i < picture->pixels().size(); i += 4) {
    const std::uint8_t* p = &picture->pixels()[i];
    if (p[3] == 255 && p[0] > 180 && p[1] < 80) ++pink;
    if (p[3] == 255 && p[0] > 200 && p[1] > 150 && p[2] < 90) ++emoji;  // the party popper's yellow and orange
  }
  // Without fallback fonts the script font of a new text shows boxes for these letters, and no emoji.
  EXPECT_GT(pink, 15000) << "the three names in the text colour";
  EXPECT_GT(emoji, 200) << "the emoji in its own colours, not the text's";

  const fs::path drafts = m_root.path() / "home/.local/share/letrova/cacheFile/DRAFTS";
  const std::vector<std::string> folders = testing::entryNames(drafts);
  ASSERT_EQ(folders.size(), 1u);
  const std::string document = readWholeText(drafts / folders[0] / "item_data.xml");
  for (const std::string& name : {arabic, pasted, devanagari})
    EXPECT_NE(document.find(name), std::string::npos) << "the draft keeps " << name;
  const std::string families = readWholeText(drafts / folders[0] / "fallback-fonts.txt");
  EXPECT_NE(families.find("Color Emoji"), std::string::npos) << families;
  EXPECT_NE(families.find("Devanagari"), std::string::npos) << families;
  EXPECT_NE(families.find("CJK"), std::string::npos) << families;
}

}  // namespace
}  // namespace letrova
