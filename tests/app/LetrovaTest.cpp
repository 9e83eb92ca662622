// Scenario tests: the real executable, run on scripts against the real screens/.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "LetrovaProcess.h"
#include "platform/gfx/Texture.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test::ProcessResult;
using test::runLetrova;

// Gives each test its own temporary folder, which serves as the working folder of its runs and is
// removed with all its contents afterwards. Relative paths in the tests' arguments therefore start
// there.
class LetrovaTest : public ::testing::Test {
 protected:
  LetrovaTest() {
    // mkdtemp writes the generated name over the X characters, so it needs a modifiable string,
    // not a temporary's c_str().
    std::string pattern = (fs::temp_directory_path() / "letrova-app-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~LetrovaTest() override { fs::remove_all(folder); }

  // Creates missing parent folders first, since a stream cannot. The file is closed on return, so
  // a program started next reads all of it.
  void writeFile(const fs::path& name, const std::string& text) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  // Finds the first direct child of that name in a dumped node, or gives nullptr. The pointer
  // leads into node, so the parsed document must outlive it; the node must have a children array,
  // because a const lookup cannot add a missing key.
  static const Json* child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"]) {
      if (c["name"] == name) return &c;
    }
    return nullptr;
  }

  std::shared_ptr<gfx::Texture> picture(const fs::path& name) const {
    std::ifstream png(folder / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
    return gfx::Texture::decode(bytes, name.string());
  }

  fs::path folder;
};

// One script walks from the home screen to the editor and back, and the test then checks the files
// it left. The dumps are taken between the tap and the later switch-offs, so they show the editor
// active.
TEST_F(LetrovaTest, ScriptOnTheRealScreensTapsSwitchesScreensDumpsAndShoots) {
  writeFile("scripts/open.txt",
            "# Start a blank creation from the home screen, look at the editing screen, go back.\n"
            "# The splash covers the home screen, and takes its touches, for the first five seconds.\n"
            "seconds 5.1\n"
            "shot out/home.png\n"
            "tap /mainScreenCanvas/BlankCreation\n"
            "dump / out/scene.json\n"
            "dump /EditingScreen/CaptureObject\n"
            "shot out/editing.png\n"
            "invoke /EditingScreen/CaptureObject ActiveSwitch.setActive false\n"
            "invoke EditingScreen ActiveSwitch.setActive false\n"
            "invoke /mainScreenCanvas ActiveSwitch.toggleActive\n"
            "seconds 0.5\n"
            "shot out/back.png\n");
  // Output paths in a script count from the script's own folder, not from the working folder, so
  // out/home.png lands in scripts/out. The folder is made before the run.
  fs::create_directories(folder / "scripts/out");

  const ProcessResult r = runLetrova({"--headless", "--script", "scripts/open.txt", "--screen", "540x960"}, folder);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  std::ifstream sceneFile(folder / "scripts/out/scene.json");
  const Json scene = Json::parse(sceneFile);
  const Json* home = child(scene, "mainScreenCanvas");
  const Json* editing = child(scene, "EditingScreen");
  // Fatal on purpose: the lines below dereference both pointers.
  ASSERT_TRUE(home && editing) << scene.dump(1);
  EXPECT_EQ((*home)["activeSelf"], false);
  EXPECT_EQ((*editing)["activeInHierarchy"], true);
  EXPECT_EQ((*editing)["components"][1]["type"], "ActiveSwitch");
  // The screens fill the screen: 1080 x 1920 canvas units at half size.
  EXPECT_EQ((*editing)["rect"]["world"], (Json{{"x", 0.0}, {"y", 0.0}, {"width", 540.0}, {"height", 960.0}}));

  // The dump without a file goes to standard output: the canvas node, a 1080-unit square in the middle.
  const Json capture = Json::parse(r.out);
  // A full dump begins at the scene's root, this one at the named node, so its own path and rect
  // are at the top level.
  EXPECT_EQ(capture["path"], "EditingScreen/CaptureObject");
  EXPECT_EQ(capture["activeInHierarchy"], true);
  // At half size 1080 units are 540 pixels, and centring in a height of 960 leaves (960 - 540) / 2
  // = 210 above the square.
  EXPECT_EQ(capture["rect"]["world"], (Json{{"x", 0.0}, {"y", 210.0}, {"width", 540.0}, {"height", 540.0}}));
  ASSERT_NE(child(capture, "videoArea"), nullptr);
  EXPECT_EQ((*child(capture, "videoArea"))["children"][0]["name"], "base");

  // The shots are what the renderer drew, at the screen size (rows top to bottom).
  const auto homeShot = picture("scripts/out/home.png");
  EXPECT_EQ(homeShot->width(), 540);
  EXPECT_EQ(homeShot->height(), 960);
  // The page beside the empty templates list, and the Create button left of its icon.
  EXPECT_EQ(homeShot->getPixel(40, 480), (gfx::Rgba8{0xFB, 0xF7, 0xF5, 0xFF}));
  // Rows count from the top, so 960 - 85 = 875 is a point 85 pixels above the bottom edge.
  EXPECT_EQ(homeShot->getPixel(190, 960 - 85), (gfx::Rgba8{0xE0, 0x50, 0x7A, 0xFF}));
  const auto editingShot = picture("scripts/out/editing.png");
  EXPECT_EQ(editingShot->getPixel(270, 480), (gfx::Rgba8{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(editingShot->getPixel(270, 50), (gfx::Rgba8{0x23, 0x24, 0x2D, 0xFF}));  // the top bar
  // The same point and colour as in the first home shot: switching the editor off and the home
  // screen on again brought the page back.
  EXPECT_EQ(picture("scripts/out/back.png")->getPixel(40, 480), (gfx::Rgba8{0xFB, 0xF7, 0xF5, 0xFF}));
}

// The numbers are running totals since the start, so a stretch of the script is judged by the
// difference of two neighbours and not by a value of its own.
TEST_F(LetrovaTest, TheIdleEditorDrawsNoFramesAndATapDrawsAFew) {
  // Counts of frames drawn, written to standard output: after start-up, after five idle seconds on the home screen,
  // in the editor, after five idle seconds there, after a text was typed in.
  writeFile("idle.txt",
            "seconds 6\n"
            "frames-drawn\n"
            "seconds 5\n"
            "frames-drawn\n"
            "tap /mainScreenCanvas/BlankCreation\n"
            "seconds 1\n"
            "frames-drawn\n"
            "seconds 5\n"
            "frames-drawn\n"
            "tap /EditingScreen/MainTools/AddText\n"
            "tap /EditingScreen/Overlays/editPopup/Card/Input\n"
            "type Sophia\n"
            "tap /EditingScreen/Overlays/editPopup/Card/OK\n"
            "seconds 1\n"
            "frames-drawn\n");
  const ProcessResult r = runLetrova({"--headless", "--script", "idle.txt", "--screen", "540x960"}, folder);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream counts(r.out);
  std::vector<long> drawn;
  // Reading stops at the end or at the first thing that is not a number, so stray output shows up
  // as a wrong count of entries below.
  for (long n = 0; counts >> n;) drawn.push_back(n);
  ASSERT_EQ(drawn.size(), 5u) << r.out;
  EXPECT_EQ(drawn[1], drawn[0]) << "five idle seconds on the home screen draw no frame";
  EXPECT_GT(drawn[2], drawn[1]) << "the editor opening is drawn";
  EXPECT_EQ(drawn[3], drawn[2]) << "five idle seconds in the editor draw no frame";
  // The popup, the typing and the new layer draw some frames: far fewer than the 80-odd frames that passed.
  EXPECT_GT(drawn[4], drawn[3]);
  // An upper bound rather than an exact count leaves room for small changes in how the popup is
  // drawn, yet fails if a frame is drawn for every step of time.
  EXPECT_LT(drawn[4] - drawn[3], 40);
}

// Uses a screens folder of its own, given by --screens, with one page that shows a picture by its
// bare file name. The picture is found in the assets folder beside main.xml.
TEST_F(LetrovaTest, ScreensNamePicturesOfTheirAssetsFolder) {
  auto dot = gfx::Texture::create(2, 2, "dot.png");
  // One colour throughout, so stretching the four pixels over the page cannot change the colour
  // that is checked in the middle.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) dot->setPixel(x, y, gfx::Rgba8{0x20, 0x90, 0xE0, 0xFF});
  // The bytes travel through a string built from a range, which keeps zero bytes; a C string would
  // end at the first one.
  const std::vector<std::uint8_t> png = dot->encodePng();
  writeFile("screens/assets/dot.png", std::string(png.begin(), png.end()));
  writeFile("screens/main.xml",
            "<screen><node name=\"Page\"><UiRoot/><ImageView texture=\"dot.png\"/></node></screen>");
  writeFile("scripts/shot.txt", "frames 1\nshot out/dot.png\n");
  fs::create_directories(folder / "scripts/out");

  const ProcessResult r =
      runLetrova({"--headless", "--script", "scripts/shot.txt", "--screen", "90x160", "--screens", "screens"}, folder);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Half of 90 x 160: the centre of the screen.
  EXPECT_EQ(picture("scripts/out/dot.png")->getPixel(45, 80), (gfx::Rgba8{0x20, 0x90, 0xE0, 0xFF}));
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
  // A script that cannot be read has no line to name, so the message carries the file name alone.
  // The exit code is 1 here too.
  const ProcessResult missing = runLetrova({"--headless", "--script", "absent.txt"}, folder);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("absent.txt: cannot read the script"), std::string::npos) << missing.err;
}

// The script itself is valid, so the failure comes from loading the screens. Nope stands on the
// third line of the XML, which is the line the message must give.
TEST_F(LetrovaTest, AMistakeInTheScreenDescriptionStopsTheStart) {
  writeFile("screens/main.xml", "<screen>\n  <node name=\"A\">\n    <Nope/>\n  </node>\n</screen>\n");
  const ProcessResult r = runLetrova({"--headless", "--screens", "screens", "--script", "-"}, folder, "frames 1\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("main.xml:3: node '/A': unknown component 'Nope'"), std::string::npos) << r.err;
}

// Typing goes to the focused field, so the same command is tried twice: without a tap, where it
// must fail, and after a tap on the field, where it must arrive.
TEST_F(LetrovaTest, TypeEditsTheInputFieldThatATapFocused) {
  writeFile("screens/main.xml", R"x(<screen>
  <node name="Form" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
    <UiRoot/>
    <node name="Name" sizeDelta="800,140"><ImageView/><InputField characterLimit="12"/></node>
  </node>
</screen>)x");
  const ProcessResult before =
      runLetrova({"--headless", "--screens", "screens", "--script", "-"}, folder, "type \"too early\"\n");
  EXPECT_EQ(before.exitCode, 1);
  EXPECT_NE(before.err.find("-:1: type: no input field has the focus"), std::string::npos) << before.err;

  // The quotes keep the words together as one argument and are not typed themselves.
  const ProcessResult r = runLetrova({"--headless", "--screens", "screens", "--script", "-"}, folder,
                                     "tap /Form/Name\ntype \"Hello, world and more\"\ndump /Form/Name\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json field = Json::parse(r.out);
  // Components are dumped in the order the screen declares them: ImageView is 0 and InputField is
  // 1.
  EXPECT_EQ(field["components"][1]["type"], "InputField");
  // Typed as a user would: the field's character limit applies.
  EXPECT_EQ(field["components"][1]["fields"]["text"], "Hello, world");
}

// Exit codes tell the kinds of failure apart: 2 for a command line that is wrong in itself, 1 for
// a proper command that fails at its work, such as doc with an absent file, and 0 for success. The
// out and err texts are fragments to be found anywhere in the stream, not whole outputs.
TEST_F(LetrovaTest, FlagsAndSubcommands) {
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
  } cases[] = {
      {{"--help"}, 0, "--screen WIDTHxHEIGHT", ""},
      {{"--version"}, 0, "letrova 0.", ""},
      {{"--list-operations"}, 0, "resetBoxLayer", ""},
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
      {{"--headless", "--content-url", "ftp://host/"}, 2, "", "--content-url ftp://host/: the address must begin"},
      {{"--headless", "--content-url", "http://127.0.0.1:9/"}, 0, "", ""},
  };
  for (const auto& c : cases) {
    std::string line;
    // Joined only to name the failing case in the test's report.
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    const ProcessResult r = runLetrova(c.arguments, folder);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // --help lists every flag.
  const std::string help = runLetrova({"--help"}, folder).out;
  // Flags that take a value are looked up together with its placeholder, so the help must show
  // both.
  for (const char* flag : {"--help", "--version", "--list-operations", "--headless", "--script FILE", "--screens DIR",
                           "--content-url URL", "--frames N", "--window-shot FILE"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace letrova
