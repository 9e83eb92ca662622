// Scenario tests: the real executable, run on scripts against the real screens/.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LetrovaProcess.h"
#include "platform/gfx/Texture.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test::ProcessResult;
using test::runLetrova;

class LetrovaTest : public ::testing::Test {
 protected:
  LetrovaTest() {
    std::string pattern = (fs::temp_directory_path() / "letrova-app-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~LetrovaTest() override { fs::remove_all(folder); }

  void writeFile(const fs::path& name, const std::string& text) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  static const Json* child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"]) {
      if (c["name"] == name) return &c;
    }
    return nullptr;
  }

  fs::path folder;
};

TEST_F(LetrovaTest, ScriptOnTheRealScreensSwitchesScreensDumpsAndShoots) {
  writeFile("scripts/open.txt",
            "# Open the editing screen the way the canvas builder does.\n"
            "frames 2\n"
            "invoke /mainScreenCanvas ActiveSwitch.setActive false\n"
            "invoke /EditingScreen ActiveSwitch.setActive true\n"
            "invoke EditingScreen/CaptureObject ActiveSwitch.toggleActive\n"
            "seconds 0.5\n"
            "dump / out/scene.json\n"
            "dump /EditingScreen/CaptureObject\n"
            "shot out/screen.png\n");
  fs::create_directories(folder / "scripts/out");

  const ProcessResult r = runLetrova({"--headless", "--script", "scripts/open.txt", "--screen", "540x960"}, folder);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  std::ifstream sceneFile(folder / "scripts/out/scene.json");
  const Json scene = Json::parse(sceneFile);
  const Json* home = child(scene, "mainScreenCanvas");
  const Json* editing = child(scene, "EditingScreen");
  ASSERT_TRUE(home && editing) << scene.dump(1);
  EXPECT_EQ((*home)["activeSelf"], false);
  EXPECT_EQ((*editing)["activeInHierarchy"], true);
  EXPECT_EQ((*editing)["components"][0]["type"], "ActiveSwitch");
  // The screens fill the screen: 1080 x 1920 canvas units at half size.
  EXPECT_EQ((*editing)["rect"]["world"], (Json{{"x", 0.0}, {"y", 0.0}, {"width", 540.0}, {"height", 960.0}}));

  // The dump without a file goes to standard output: the canvas node, a 1080-unit square in the middle.
  const Json capture = Json::parse(r.out);
  EXPECT_EQ(capture["path"], "EditingScreen/CaptureObject");
  EXPECT_EQ(capture["activeInHierarchy"], true);
  EXPECT_EQ(capture["rect"]["world"], (Json{{"x", 0.0}, {"y", 210.0}, {"width", 540.0}, {"height", 540.0}}));
  ASSERT_NE(child(capture, "videoArea"), nullptr);
  EXPECT_EQ((*child(capture, "videoArea"))["children"][0]["name"], "base");

  std::ifstream png(folder / "scripts/out/screen.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  const auto image = gfx::Texture::decode(bytes, "screen.png");
  EXPECT_EQ(image->width(), 540);
  EXPECT_EQ(image->height(), 960);
}

TEST_F(LetrovaTest, AFailingScriptExitsNonZeroNamingItsLine) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\n\ninvoke /EditingScreen ActiveSwitch.setActive maybe\nframes 1\n",
       "-:3: invoke: operation failed: ActiveSwitch on 'EditingScreen': operation 'setActive' argument 1 'active': "
       "expected true or false, got 'maybe'"},
      {"frames 1\ntap /EditingScreen/Nowhere\n", "-:2: tap: no node at '/EditingScreen/Nowhere'"},
      {"jump 3\n", "-:1: unknown command 'jump'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ProcessResult r = runLetrova({"--headless", "--script", "-"}, folder, c.script);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  const ProcessResult missing = runLetrova({"--headless", "--script", "absent.txt"}, folder);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("absent.txt: cannot read the script"), std::string::npos) << missing.err;
}

TEST_F(LetrovaTest, AMistakeInTheScreenDescriptionStopsTheStart) {
  writeFile("screens/main.xml", "<screen>\n  <node name=\"A\">\n    <Nope/>\n  </node>\n</screen>\n");
  const ProcessResult r = runLetrova({"--headless", "--screens", "screens", "--script", "-"}, folder, "frames 1\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("main.xml:3: node '/A': unknown component 'Nope'"), std::string::npos) << r.err;
}

TEST_F(LetrovaTest, FlagsAndSubcommands) {
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
  } cases[] = {
      {{"--help"}, 0, "--screen WIDTHxHEIGHT", ""},
      {{"--version"}, 0, "letrova 0.", ""},
      {{"--headless"}, 0, "", ""},
      {{"--bogus"}, 2, "", "unknown argument '--bogus'"},
      {{"--script", "x.txt"}, 2, "", "--script needs --headless"},
      {{"--headless", "--screen", "wide"}, 2, "", "--screen wants WIDTHxHEIGHT"},
      {{"--headless", "--screen"}, 2, "", "--screen needs WIDTHxHEIGHT"},
      {{"--headless", "--script=-", "--screen=200x300"}, 0, "", ""},
      {{"--headless", "--frames", "2"}, 2, "", "--frames and --window-shot are for the window"},
      {{"--frames", "0"}, 2, "", "--frames wants a positive number"},
      {{"doc"}, 2, "", "usage: letrova doc FILE"},
      {{"doc", "absent.xml"}, 1, "", "absent.xml"},
      {{"unpack"}, 2, "", "unknown subcommand 'unpack'"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    const ProcessResult r = runLetrova(c.arguments, folder);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // --help lists every flag.
  const std::string help = runLetrova({"--help"}, folder).out;
  for (const char* flag :
       {"--help", "--version", "--headless", "--script FILE", "--screens DIR", "--frames N", "--window-shot FILE"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace letrova
