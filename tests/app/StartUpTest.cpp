// Scenario tests of the start-up through the real executable: the storage folders on a fresh home, the splash, the
// connectivity probe and the start-up decision, the configuration flags and the "doc" subcommand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LetrovaProcess.h"
#include "tests/platform/net/ContentServerProcess.h"
#include "tests/shell/LoopbackPorts.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test::ProcessResult;
using test::runLetrova;

// Names of folders directly below dataRoot(), spelled exactly as they must be on disk. The
// first-run test checks just these, so a folder the app creates besides them goes unnoticed until
// it is entered here.
const char* const kDataFolders[] = {"BG_IMAGES",
                                    "PATTERN_IMAGES",
                                    "STICKER_IMAGES_CAT",
                                    "STICKER_IMAGES_CONTENT",
                                    "FRAME_IMAGES",
                                    "BG_IMAGES_JSON",
                                    "PATTERN_IMAGES_JSON",
                                    "STICKER_IMAGES_CAT_JSON",
                                    "STICKER_IMAGES_CONTENT_JSON",
                                    "FRAME_IMAGES_JSON",
                                    "FONTS_JSON",
                                    "FONTS",
                                    "TAMPLATE_JSON",
                                    "TAMPLATE_DATA_JSON",
                                    "TAMPLATE_IMAGES",
                                    "TAMPLATES",
                                    "AdsData"};

// The probe starts before the first frame; wait-network then runs frames until no request is in flight.
constexpr const char* kWaitForTheProbe = "frames 1\nwait-network\n";

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison or a JSON parse error in the caller.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test has a work folder of its own, and runLetrova points the app's home (HOME and the XDG folders) at its
// ".home" folder: a fresh home for every test.
class StartUpTest : public ::testing::Test {
 protected:
  // m_home is only named here, not created, which lets a test check that a command left nothing
  // below it.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "letrova-start-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
    m_home = m_folder / ".home";
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // Runs a script from standard input with the extra flags.
  ProcessResult runScript(const std::string& script, std::vector<std::string> flags = {}) {
    // A small screen keeps the frames cheap: the renderer draws every one of them.
    std::vector<std::string> arguments = {"--headless", "--screen", "9x16", "--script", "-"};
    // The script travels on standard input, as "-" asks, and the flags follow the fixed arguments.
    // Relative names in scripts and flags, such as before.json and catalog.key, belong to
    // m_folder.
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    return runLetrova(arguments, m_folder, script);
  }

  // The dump a script wrote to standard output.
  static Json dumped(const ProcessResult& r) { return Json::parse(r.out); }

  // The fields of the first component of type in a dumped node.
  static const Json& fieldsOf(const Json& node, const std::string& type) {
    // The result is a reference into node, so a temporary from dumped() may be used only within
    // the same full expression.
    for (const Json& c : node["components"]) {
      if (c["type"] == type) return c["fields"];
    }
    throw std::runtime_error("no " + type + " in " + node["path"].get<std::string>());
  }

  fs::path dataRoot() const { return m_home / ".local/share/letrova/cacheFile"; }

  fs::path m_folder;
  fs::path m_home;
};

// Both runs share one home, so the second meets the folders the first one made.
TEST_F(StartUpTest, AFirstRunMakesEveryFolderAndASecondRunChangesNothing) {
  const ProcessResult first = runScript("frames 1\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err.find("[error]"), std::string::npos) << first.err;
  EXPECT_TRUE(fs::is_directory(m_home / "Pictures/Letrova"));
  for (const char* folder : kDataFolders) EXPECT_TRUE(fs::is_directory(dataRoot() / folder)) << folder;

  // This content is a marker: a second run that rewrote or emptied the file would fail the last
  // check.
  std::ofstream(dataRoot() / "TAMPLATE_JSON/homecategory.json") << "[]";
  // A folder's time changes when an entry directly in it is added or removed, not when a file
  // deeper down changes. The stamp therefore covers the data root's own entries, and the marker
  // file covers one below them.
  const auto stamp = fs::last_write_time(dataRoot());
  const ProcessResult second = runScript("frames 1\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.err.find("[error]"), std::string::npos) << second.err;
  EXPECT_EQ(fs::last_write_time(dataRoot()), stamp) << "nothing was created in the data root";
  EXPECT_EQ(readFile(dataRoot() / "TAMPLATE_JSON/homecategory.json"), "[]");
}

TEST_F(StartUpTest, AFileInTheWayOfAFolderIsReportedAndTheRunGoesOn) {
  fs::create_directories(dataRoot());
  // A regular file under the name of an expected folder makes creating that folder impossible.
  std::ofstream(dataRoot() / "FONTS") << "not a folder";
  const ProcessResult r = runScript("frames 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find((dataRoot() / "FONTS").string()), std::string::npos) << r.err;
  // In kDataFolders, FONTS_JSON stands just before FONTS and TAMPLATE_JSON just after it. The two
  // checks expect folder creation to stop at the blocked name, while the exit code of 0 shows that
  // the run itself continues.
  EXPECT_TRUE(fs::is_directory(dataRoot() / "FONTS_JSON"));
  EXPECT_FALSE(fs::exists(dataRoot() / "TAMPLATE_JSON"));
}

TEST_F(StartUpTest, TheSplashGoesAfterFiveSecondsAndTheFirstListVariantShows) {
  // The dumps fall at 4.9 and 4.9 + 0.2 = 5.1 seconds, on either side of the five-second limit.
  // The first goes to a file, so standard output holds a single JSON document for dumped().
  const ProcessResult r = runScript(
      "seconds 4.9\n"
      "dump /mainScreenCanvas before.json\n"
      "seconds 0.2\n"
      "dump /mainScreenCanvas\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json before = Json::parse(readFile(m_folder / "before.json"));
  const Json after = dumped(r);
  auto child = [](const Json& node, const std::string& name) -> const Json& {
    for (const Json& c : node["children"]) {
      if (c["name"] == name) return c;
    }
    throw std::runtime_error("no child " + name);
  };
  EXPECT_EQ(child(before, "splashScreen")["activeSelf"], true) << "at 4.9 s";
  EXPECT_EQ(child(after, "splashScreen")["activeSelf"], false) << "at 5.1 s";
  EXPECT_EQ(child(after, "androidScroll")["activeSelf"], true);
  EXPECT_EQ(child(after, "iosScroll")["activeSelf"], false);
}

TEST_F(StartUpTest, AProbeOfAClosedPortTakesTheOfflineBranch) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
  // The wait has to come before the dump, or the branch could be read while the probe is still in
  // flight. Dumping /Controller makes that node the root, so fieldsOf can take the result
  // directly.
  const ProcessResult r = runScript(std::string(kWaitForTheProbe) + "dump /Controller\n", {"--probe-url", closed});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(fieldsOf(dumped(r), "layerCreator")["startUpBranch"], "offline");
  EXPECT_NE(r.err.find("connectivity probe: GET " + closed), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("start-up: offline"), std::string::npos) << r.err;
}

// The content server given on the command line answers the probe; the pass phrase from its file appears nowhere.
TEST_F(StartUpTest, AContentServerGivenOnTheCommandLineTakesTheOnlineBranchAndTheKeyStaysSecret) {
  const fs::path served = m_folder / "served";
  fs::create_directories(served / "uploads/json");
  std::ofstream(served / "uploads/json/homecategory.json") << "[]";
  const fs::path serverLog = m_folder / "server.log";
  // Port 0 lets the system pick a free port, so the addresses below must come from baseUrl(). The
  // server lives until the end of the test and so outlasts the run.
  ContentServerProcess server({"--root", served.string(), "--port", "0", "--log", serverLog.string()});
  const std::string key = "7391046628154093";
  // The command line carries just the file's name. The newline is not part of key, so the searches
  // at the end look for the digits alone.
  std::ofstream(m_folder / "catalog.key") << key << "\n";

  const ProcessResult r =
      runScript(std::string(kWaitForTheProbe) + "dump /\n",
                {"--content-url", server.baseUrl(), "--catalog-key-file", "catalog.key", "--font-url",
                 server.baseUrl() + "/fonts", "--ads-url", server.baseUrl() + "/ads/"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json scene = dumped(r);
  // A dump of / has the scene's root on top, so the controller is looked up among its children.
  // The pointer refers into scene and stays null without a match, which the assertion catches
  // before it is used.
  const Json* controller = nullptr;
  for (const Json& c : scene["children"]) {
    if (c["name"] == "Controller") controller = &c;
  }
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(fieldsOf(*controller, "layerCreator")["startUpBranch"], "online") << r.err;
  EXPECT_NE(r.err.find("start-up: online"), std::string::npos) << r.err;
  // No --probe-url was passed, so the server's log has to show that this file was requested from
  // the content address.
  EXPECT_NE(readFile(serverLog).find("GET /uploads/json/homecategory.json"), std::string::npos);
  // The dump covers the scene from its root, so this search is not limited to the controller's
  // fields.
  EXPECT_EQ(r.out.find(key), std::string::npos);
  EXPECT_EQ(r.err.find(key), std::string::npos) << r.err;
}

TEST_F(StartUpTest, ConfigurationFlagMistakesAreUsageErrors) {
  // One case each for an address without a scheme, a flag without its value, and a key typed where
  // a file name belongs. The messages are matched as substrings, so text around them may change.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--headless", "--content-url", "localhost:8080/"}, "--content-url localhost:8080/: the address must begin"},
      {{"--headless", "--probe-url"}, "--probe-url needs URL"},
      {{"--headless", "--catalog-key-file", "2913704452386190"}, "--catalog-key-file: no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Calls runLetrova directly, so runScript's screen and script arguments are not mixed in with
    // the mistake under test.
    const ProcessResult r = runLetrova(c.arguments, m_folder);
    // Usage errors exit with 2, unlike an invalid document given to doc, which exits with 1.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("2913704452386190"), std::string::npos) << "a key given by mistake is not repeated";
  }
  // Each flag is searched for together with its placeholder, so the help must also say what value
  // it takes.
  const std::string help = runLetrova({"--help"}, m_folder).out;
  for (const char* flag :
       {"--content-url URL", "--font-url URL", "--ads-url URL", "--probe-url URL", "--catalog-key-file FILE"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

TEST_F(StartUpTest, DocWritesTheCanonicalFormOrNamesTheMistake) {
  const fs::path fixtures = fs::path(LETROVA_SOURCE_DIR) / "tests/document/fixtures";
  const ProcessResult valid = runLetrova({"doc", (fixtures / "reordered.xml").string()}, m_folder);
  EXPECT_EQ(valid.exitCode, 0) << valid.err;
  // The output must match the fixture byte for byte, including line ends, since readFile opens it
  // in binary mode.
  EXPECT_EQ(valid.out, readFile(fixtures / "reordered-canonical.xml"));
  EXPECT_EQ(valid.err, "");

  const ProcessResult invalid = runLetrova({"doc", (fixtures / "bad-colorstyle.xml").string()}, m_folder);
  EXPECT_EQ(invalid.exitCode, 1);
  EXPECT_EQ(invalid.out, "");
  EXPECT_NE(invalid.err.find("bad-colorstyle.xml:12: "), std::string::npos) << invalid.err;
  EXPECT_NE(invalid.err.find("is not a 32-bit integer"), std::string::npos) << invalid.err;
  // Starting the app creates the data root below .local, so its absence after both commands shows
  // that neither did so.
  EXPECT_FALSE(fs::exists(m_home / ".local")) << "the subcommand does not start the app";
}

}  // namespace
}  // namespace letrova
