// The renderer draws only what changed and keeps rasters between frames; on the real screens, after every command of
// the editing scenario, the screen it drew piece by piece must be the screen drawn from scratch; a low-memory notice
// takes back what it keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppAssembly.h"
#include "app/AssemblyDriver.h"
#include "platform/driver/Script.h"
#include "platform/device/LowMemoryNotifier.h"
#include "platform/driver/ScriptRunner.h"
#include "tests/platform/device/EnvironmentGuard.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

// A script of tests/app/scripts.
std::string scriptText(const std::string& name) {
  std::ifstream in(fs::path(LETROVA_SOURCE_DIR) / "tests/app/scripts" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the scenario command by command; after each, the screen drawn piece by piece must be the one drawn from
// scratch.
void expectEveryStepDrawnAsFromScratch(const std::string& scenario, const std::string& name) {
  std::string pattern = (fs::temp_directory_path() / "letrova-incremental-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  fs::create_directories(folder / "out");
  testing::EnvironmentGuard environment;
  environment.set("HOME", (folder / "home").string());
  environment.set("XDG_DATA_HOME", (folder / "home/.local/share").string());
  environment.set("XDG_CONFIG_HOME", (folder / "home/.config").string());
  environment.set("XDG_CACHE_HOME", (folder / "home/.cache").string());
  {
    AppAssembly assembly({540.0f, 960.0f}, AppAssembly::Devices::Scripted,
                         fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets");
    assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    std::ostringstream out;
    AssemblyDriver driver(assembly, out);
    ScriptRunner runner = driver.runner();
    Renderer& renderer = assembly.renderer();

    const Script script = Script::parse(scenario, name, folder);
    for (const ScriptCommand& command : script.commands) {
      SCOPED_TRACE(name + ":" + std::to_string(command.line) + ": " + command.words.front());
      Script one = script;
      one.commands = {command};
      runner.run(one);
      // What the end of the frame changed (destroys) is drawn too, piece by piece; then everything from scratch.
      renderer.layout();
      renderer.renderFrame();
      const gfx::TexturePtr pieceByPiece = renderer.screen().toTexture();
      renderer.dropCaches();
      renderer.renderFrame();
      const gfx::TexturePtr fromScratch = renderer.screen().toTexture();
      ASSERT_TRUE(
          std::equal(pieceByPiece->pixels().begin(), pieceByPiece->pixels().end(), fromScratch->pixels().begin()));
    }
    // The system asking for memory gets what the renderer keeps back; the screen stays as it is.
    EXPECT_GT(renderer.rasterCount(), 0u) << "the text layer's stack is kept";
    const gfx::TexturePtr before = renderer.screen().toTexture();
    assembly.devices().lowMemory->trigger();
    EXPECT_EQ(renderer.rasterCount(), 0u);
    const gfx::TexturePtr after = renderer.screen().toTexture();
    EXPECT_TRUE(std::equal(before->pixels().begin(), before->pixels().end(), after->pixels().begin()));
  }
  fs::remove_all(folder);
}

TEST(IncrementalDrawingTest, EveryStepOfTheEditingScenarioDrawsWhatAFrameFromScratchDraws) {
  // The scenario of editing.txt, then a layer dragged and pinched and the editor's other panels opened.
  expectEveryStepDrawnAsFromScratch(scriptText("editing.txt") +
                                        "drag /EditingScreen/CaptureObject/videoArea/Liam 37 -21 7\n"
                                        "pinch /EditingScreen/CaptureObject/videoArea/Liam 1.3\n"
                                        "tap /EditingScreen/bottomButtons/Done\n"
                                        "tap /EditingScreen/MainTools/Background\n"
                                        "frames 2\n"
                                        "tap /EditingScreen/MainTools/Frame\n"
                                        "frames 2\n",
                                    "editing.txt");
}

TEST(IncrementalDrawingTest, EveryStepOfTheStylesScenarioDrawsWhatAFrameFromScratchDraws) {
  // Outline, arc, underline, shadow offsets, blur, colours, 3D copies and tilt all report what they change.
  expectEveryStepDrawnAsFromScratch(scriptText("styles.txt"), "styles.txt");
}

}  // namespace
}  // namespace letrova
