// The real window on a virtual X server: it shows the screen image the renderer drew, follows its own size, and
// the letrova executable's window shows what its headless shot of the same screens shows.

#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/scene/App.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Task.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ImageView.h"
#include "platform/views/ViewRegistration.h"
#include "platform/window/WindowError.h"
#include "tests/platform/window/XServerTest.h"

extern char** environ;

namespace letrova {
namespace {

namespace fs = std::filesystem;

// A screen with a background, pictures without textures, text in two styles and a tilted, faded layer.
constexpr const char* kScreen = R"(<screen>
  <node name="Main Camera"><Camera isMain="true" backgroundColor="#2B4A6F"/></node>
  <node name="Canvas" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><UiRoot/>
    <node name="band" anchorMin="0,0.6" anchorMax="1,0.8" sizeDelta="0,0"><ImageView color="#F2C14E"/></node>
    <node name="title" anchorMin="0,0.6" anchorMax="1,0.8" sizeDelta="0,0">
      <TextView text="Letrova" fontSize="160" fontStyle="1" color="#1B1B1B"/></node>
    <node name="card" anchoredPosition="0,-300" sizeDelta="700,400" localEulerAngles="20,30,10">
      <CanvasGroup alpha="0.8"/><ImageView color="#E94F37"/>
      <node name="text" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
        <TextView text="&lt;color=#FFFFFFFF&gt;name&lt;/color&gt; art" fontSize="110" fontStyle="2"/>
        <DropShadowEffect color="#00000080" offset="6,-6"/></node>
    </node>
  </node>
</screen>)";

class WindowTest : public test::XServerTest {
 protected:
  // The app with kScreen loaded, and a renderer for it that the window sizes.
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped()) return;
    registerViewComponents(app.registry());
    registerRenderComponents(app.registry());
    ScreenLoader(app.scene(), LETROVA_SOURCE_DIR "/screens").loadText(kScreen, app.root());
    renderer.emplace(app.scene(), 1, 1);
  }
  // A small portrait window that closes after frameLimit frame periods.
  static WindowOptions smallWindow(long frameLimit) {
    WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.frameLimit = frameLimit;
    return options;
  }

  App app;
  std::optional<Renderer> renderer;
};

// The share of pixels that differ by more than tolerance in a channel; pictures of different sizes differ wholly.
double differingShare(const gfx::Texture& a, const gfx::Texture& b, int tolerance) {
  if (a.width() != b.width() || a.height() != b.height()) return 1.0;
  std::size_t off = 0;
  const auto pa = a.pixels();
  const auto pb = b.pixels();
  for (std::size_t i = 0; i < pa.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (std::abs(int(pa[i + c]) - int(pb[i + c])) > tolerance) {
        ++off;
        break;
      }
    }
  }
  return static_cast<double>(off) / static_cast<double>(pa.size() / 4);
}

// The part of a picture at (x, y), width x height (top-left origin).
gfx::TexturePtr cropped(const gfx::Texture& picture, int x, int y, int width, int height) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      const gfx::Rgba8 p = picture.getPixel(column, row);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return gfx::Texture::fromPixels(width, height, std::move(rgba), "cropped");
}

TEST_F(WindowTest, ShowsTheScreenImageAndFollowsItsSize) {
  WindowOptions options = smallWindow(8);
  options.afterFrame = [](Window& window) {
    if (window.framesPassed() == 2) window.setSize(240, 300);
  };
  std::unique_ptr<Window> window = Window::open(options);
  EXPECT_EQ(window->screenPixels(), (Vec2{180, 320}));
  window->run(app, *renderer);
  EXPECT_EQ(window->framesPassed(), 8);
  // The first picture and the one after the resize at least; periods with nothing to draw show nothing new.
  EXPECT_GE(window->framesShown(), 2);
  EXPECT_LE(window->framesShown(), window->framesRun());

  // The screen image followed the window and kept the canvas's shape: 169 x 300 pixels in the 240 x 300 window,
  // centred between two black bars, the reference canvas scaled to fit its height.
  EXPECT_EQ(window->drawablePixels(), (Vec2{240, 300}));
  EXPECT_EQ(window->screenRect(), (Rect{35, 0, 169, 300}));
  EXPECT_EQ(app.screenSize(), (Vec2{169, 300}));
  EXPECT_EQ(renderer->width(), 169);
  EXPECT_EQ(renderer->height(), 300);
  EXPECT_FLOAT_EQ(app.scaleFactor(), 300.0f / 1920.0f);
  // What the window shows is the screen image, pixel for pixel, between the bars.
  const gfx::TexturePtr shown = window->readPresented();
  ASSERT_EQ(shown->width(), 240);
  const gfx::TexturePtr drawn = renderer->screen().toTexture();
  EXPECT_EQ(differingShare(*cropped(*shown, 35, 0, 169, 300), *drawn, 1), 0.0);
  EXPECT_EQ(shown->getPixel(10, 150), (gfx::Rgba8{0, 0, 0, 255})) << "the left bar";
  EXPECT_EQ(shown->getPixel(230, 150), (gfx::Rgba8{0, 0, 0, 255})) << "the right bar";
  // And it is not a blank picture: the yellow band and the background are both there.
  EXPECT_EQ(shown->getPixel(40, 5), (gfx::Rgba8{0x2B, 0x4A, 0x6F, 255}));
  EXPECT_EQ(shown->getPixel(40, 90), (gfx::Rgba8{0xF2, 0xC1, 0x4E, 255}));

  // The window attached the renderer only for its run; a renderer the app already drew with stays attached.
  EXPECT_EQ(renderer->attachedTo(), nullptr);
  renderer->attach(app);
  window->run(app, *renderer);
  EXPECT_EQ(window->framesPassed(), 9);
  EXPECT_EQ(renderer->attachedTo(), &app);
}

// A file dropped on the window reaches the drop handler with its path, between frames.
TEST_F(WindowTest, AFileDroppedOnTheWindowReachesTheDropHandler) {
  WindowOptions options = smallWindow(6);
  options.afterFrame = [](Window& window) {
    if (window.framesPassed() != 2) return;
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup("/home/someone/Pictures/photo one.jpg");
    SDL_PushEvent(&drop);
  };
  std::vector<std::string> dropped;
  WindowServices services;
  services.fileDropped = [&](const std::string& path) { dropped.push_back(path); };
  Window::open(options)->run(app, *renderer, services);
  EXPECT_EQ(dropped, std::vector<std::string>{"/home/someone/Pictures/photo one.jpg"});
}

Task recolourLater(ImageView& band, double seconds) {
  co_await letrova::seconds(seconds);
  band.setColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
}

TEST_F(WindowTest, AnIdleAppSleepsUntilATimedWaitComesDue) {
  ImageView& band = *app.scene().find("Canvas/band")->getComponent<ImageView>();
  app.tasks().start(recolourLater(band, 0.3), "recolour");

  WindowOptions options = smallWindow(60);  // about a second of frame periods
  std::unique_ptr<Window> window = Window::open(options);
  window->run(app, *renderer);
  EXPECT_EQ(window->framesPassed(), 60);
  // The frames after the start (the scene settles in two), the one the wait woke, the one after it: a handful,
  // not sixty. Each drawn frame is shown once.
  EXPECT_LE(window->framesRun(), 8);
  EXPECT_LE(renderer->frameCount(), 3u);
  EXPECT_EQ(window->framesShown(), static_cast<long>(renderer->frameCount()));
  // The wait came due on time and its change is on the window.
  EXPECT_GE(app.time(), 0.3);
  EXPECT_EQ(window->readPresented()->getPixel(5, 90), (gfx::Rgba8{255, 0, 0, 255}));
}

// A long sleep is no stall: the clock catches up at once when the loop wakes, so a wait of two seconds comes due in
// one wake, not in steps of a quarter second that each wait again (a splash screen stood for ever that way).
TEST_F(WindowTest, AfterALongSleepTheClockCatchesUpInOneWake) {
  ImageView& band = *app.scene().find("Canvas/band")->getComponent<ImageView>();
  app.tasks().start(recolourLater(band, 2.0), "recolour");
  WindowOptions options = smallWindow(0);
  const auto started = std::chrono::steady_clock::now();
  options.afterFrame = [&](Window& window) {
    const bool recoloured = band.color().g == 0.0f;
    if (recoloured || std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) window.requestClose();
  };
  std::unique_ptr<Window> window = Window::open(options);
  window->run(app, *renderer);
  EXPECT_EQ(band.color().g, 0.0f) << "the wait never came due";
  // The frames of the start, the one the wait woke, and no run of wakes each a quarter second on.
  EXPECT_LE(window->framesRun(), 6);
  EXPECT_GE(app.time(), 2.0);
}

// Runs the letrova executable in folder and returns its exit status.
int runLetrova(const std::vector<std::string>& arguments, const fs::path& folder) {
  std::vector<std::string> args{LETROVA_EXECUTABLE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The child's environment; under the leak checker it does not check for leaks, since what SDL's system
  // libraries keep shows there as an unknown module that no suppression can name (this process checks the same
  // window and renderer code with those libraries kept loaded).
  // The home and XDG folders point into the test's folder, so the desktop services touch nothing of the real home.
  std::vector<std::string> variables;
  const std::vector<std::string> replaced{
      "ASAN_OPTIONS=", "HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME="};
  for (char** e = environ; *e; ++e) {
    bool keep = true;
    for (const std::string& prefix : replaced) keep = keep && std::string_view(*e).rfind(prefix, 0) != 0;
    if (keep) variables.emplace_back(*e);
  }
  const fs::path home = folder / "home";
  fs::create_directories(home);
  variables.push_back("HOME=" + home.string());
  variables.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
  variables.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  variables.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
#if defined(__SANITIZE_ADDRESS__)
  variables.emplace_back("ASAN_OPTIONS=detect_leaks=0");
#endif
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, LETROVA_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(WindowTest, TheExecutablesWindowShowsWhatItsHeadlessShotShows) {
  const fs::path folder = fs::temp_directory_path() / ("letrova-window-" + std::to_string(getpid()));
  fs::create_directories(folder / "screens");
  std::ofstream(folder / "screens" / "main.xml") << kScreen;
  std::ofstream(folder / "shot.txt") << "frames 5\nshot headless.png\n";

  ASSERT_EQ(runLetrova({"--screens", (folder / "screens").string(), "--screen", "270x480", "--frames", "5",
                        "--window-shot", "window.png"},
                       folder),
            0);
  ASSERT_EQ(runLetrova({"--headless", "--screens", (folder / "screens").string(), "--screen", "270x480", "--script",
                        "shot.txt"},
                       folder),
            0);
  const gfx::TexturePtr window = gfx::Texture::loadFile(folder / "window.png");
  const gfx::TexturePtr headless = gfx::Texture::loadFile(folder / "headless.png");
  ASSERT_EQ(window->width(), 270);
  ASSERT_EQ(window->height(), 480);
  EXPECT_LE(differingShare(*window, *headless, 2), 0.001);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace letrova
