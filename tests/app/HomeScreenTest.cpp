// Scenario tests of the home screen through the real executable: the splash takes the touches for its five seconds,
// the two tabs switch the templates list and the creations tab, and the editor reset's way to the creations tab
// (switch the tab's toggle on, raise its press event) lands there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LetrovaProcess.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test::ProcessResult;
using test::runLetrova;

class HomeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "letrova-home-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // Runs a script from standard input on a small screen (the renderer draws every frame).
  ProcessResult runScript(const std::string& script) {
    return runLetrova({"--headless", "--screen", "9x16", "--script", "-"}, m_folder, script);
  }

  Json dumpFile(const std::string& name) const {
    std::ifstream in(m_folder / name);
    return Json::parse(in);
  }

  // The node at a path below a dumped node ("Tabs/myCreationScreen"); throws naming the missing step.
  static const Json& at(const Json& node, const std::string& path) {
    const Json* current = &node;
    std::istringstream steps(path);
    for (std::string name; std::getline(steps, name, '/');) {
      const Json* next = nullptr;
      for (const Json& c : (*current)["children"]) {
        if (c["name"] == name) {
          next = &c;
          break;
        }
      }
      if (!next) throw std::runtime_error("no " + name + " below " + (*current)["path"].get<std::string>());
      current = next;
    }
    return *current;
  }

  static const Json& fieldsOf(const Json& node, const std::string& type) {
    for (const Json& c : node["components"]) {
      if (c["type"] == type) return c["fields"];
    }
    throw std::runtime_error("no " + type + " on " + node["path"].get<std::string>());
  }

  // Which of the two tab panels shows, and which tab looks selected, in a dump of /mainScreenCanvas.
  struct TabState {
    bool templatesShown;
    bool creationsShown;
    bool templatesTabSelected;
    bool creationsTabSelected;
  };
  static TabState tabState(const Json& home) {
    return {at(home, "androidScroll")["activeInHierarchy"].get<bool>(),
            at(home, "MyCreations")["activeInHierarchy"].get<bool>(),
            at(home, "Tabs/TemplatesTab/Selected")["activeInHierarchy"].get<bool>(),
            at(home, "Tabs/myCreationScreen/Selected")["activeInHierarchy"].get<bool>()};
  }

  fs::path m_folder;
};

TEST_F(HomeScreenTest, TheSplashTakesTheTouchesThenTheTabsSwitchThePanels) {
  const ProcessResult r = runScript(
      "seconds 1\n"
      "tap /mainScreenCanvas/Tabs/myCreationScreen\n"
      "dump /mainScreenCanvas splash.json\n"
      "seconds 4.2\n"
      "tap /mainScreenCanvas/Tabs/myCreationScreen\n"
      "dump /mainScreenCanvas creations.json\n"
      "tap /mainScreenCanvas/Tabs/myCreationScreen\n"
      "dump /mainScreenCanvas creationsAgain.json\n"
      "tap /mainScreenCanvas/Tabs/TemplatesTab\n"
      "dump /mainScreenCanvas templates.json\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const struct {
    const char* dump;
    TabState expected;
  } cases[] = {
      {"splash.json", {true, false, true, false}},  // the tap went to the splash
      {"creations.json", {false, true, false, true}},
      {"creationsAgain.json", {false, true, false, true}},  // a tab that is on stays on
      {"templates.json", {true, false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump);
    const Json home = dumpFile(c.dump);
    const TabState s = tabState(home);
    EXPECT_EQ(s.templatesShown, c.expected.templatesShown);
    EXPECT_EQ(s.creationsShown, c.expected.creationsShown);
    EXPECT_EQ(s.templatesTabSelected, c.expected.templatesTabSelected);
    EXPECT_EQ(s.creationsTabSelected, c.expected.creationsTabSelected);
    EXPECT_EQ(at(home, "splashScreen")["activeSelf"], std::string(c.dump) == "splash.json");
    // The empty states show until the catalog and the gallery fill their lists.
    EXPECT_EQ(at(home, "androidScroll/TemplatesEmpty")["activeInHierarchy"], c.expected.templatesShown);
    EXPECT_EQ(at(home, "MyCreations/CreationsEmpty")["activeInHierarchy"], c.expected.creationsShown);
  }
}

// The editor reset after a save goes home and then switches the toggle of TamplateData.myCreationScreen on and
// raises its press event (test_Event): the creations tab shows.
TEST_F(HomeScreenTest, TheResetsWayToTheCreationsTabLandsThere) {
  const ProcessResult r = runScript(
      "seconds 5.2\n"
      "tap /mainScreenCanvas/BlankCreation\n"
      "invoke /Controller layerCreator.resetAndFreeSpace false\n"
      "frames 1\n"
      "dump /mainScreenCanvas\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json home = Json::parse(r.out);

  const Json& controller = fieldsOf(home, "TamplateData");
  EXPECT_EQ(controller["myCreationScreen"], "mainScreenCanvas/Tabs/myCreationScreen");
  EXPECT_EQ(controller["fullScreenObject"], "mainScreenCanvas/FullScreenLists");
  EXPECT_EQ(fieldsOf(at(home, "Tabs/myCreationScreen"), "Toggle")["isOn"], true);
  EXPECT_EQ(fieldsOf(at(home, "Tabs/TemplatesTab"), "Toggle")["isOn"], false);

  const TabState s = tabState(home);
  EXPECT_FALSE(s.templatesShown);
  EXPECT_TRUE(s.creationsShown);
  EXPECT_FALSE(s.templatesTabSelected);
  EXPECT_TRUE(s.creationsTabSelected);
  EXPECT_EQ(at(home, "FullScreenLists")["activeSelf"], false);
}

}  // namespace
}  // namespace letrova
