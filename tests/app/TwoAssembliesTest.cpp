// Two editors in one process, each an AppAssembly with its own data root, against one content server: both start
// online, one downloads a template, both type a text and save it. Neither sees the other's canvas, downloads or
// files. Once one after the other on this thread, and once each on a thread of its own, at the same time (the
// batch renderer's workers do this; the thread sanitiser checks the second).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppAssembly.h"
#include "app/AssemblyDriver.h"
#include "hub/layerCreator.h"
#include "catalog/ImageDownloader.h"
#include "platform/device/StorageLayout.h"
#include "platform/driver/Script.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/scene/Log.h"
#include "shell/Const.h"
#include "tests/app/ScenarioRun.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

const std::string kCard =
    "/mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love/Templates/Content/[Row] Data_1/Card";

// What one editor is asked to do: the text it types, and whether it first downloads the template of kCard.
struct Work {
  std::string name;
  bool downloadTemplate = false;
};

// The driver script of one editor: the online start, the template's download when asked, a blank creation with the
// text typed into it, the canvas dumped, the save answered yes.
std::string scriptFor(const Work& work) {
  std::string script = "seconds 1\nwait-network\nseconds 5\nwait-network\nframes 3\n";
  if (work.downloadTemplate) script += "tap \"" + kCard + "\"\nframes 3\nwait-network\nframes 3\n";
  script +=
      "tap /mainScreenCanvas/BlankCreation\n"
      "tap /EditingScreen/MainTools/AddText\n"
      "tap /EditingScreen/Overlays/editPopup/Card/Input\n"
      "type " +
      work.name +
      "\n"
      "tap /EditingScreen/Overlays/editPopup/Card/OK\n"
      "frames 1\n"
      "dump /EditingScreen/CaptureObject/videoArea\n"
      "answer yes\n"
      "tap /EditingScreen/TopBar/Save\n"
      "frames 2\n";
  return script;
}

// One editor: its storage under root, its assembly, what its script dumped and what went wrong.
struct Editor {
  fs::path root;
  Work work;
  std::unique_ptr<AppAssembly> assembly;
  std::ostringstream dumped;
  std::string logged;
  std::string failure;

  fs::path dataRoot() const { return StorageLayout::under(root.string(), "").privateDataFolder; }
  fs::path album() const { return StorageLayout::under(root.string(), "").publicPicturesFolder + "/Letrova"; }

  void build() {
    const fs::path assets = fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets";
    assembly = std::make_unique<AppAssembly>(Vec2{1080.0f, 1920.0f}, AppAssembly::Devices::Scripted, assets,
                                             StorageLayout::under(root.string(), assets.string()));
    assembly->app().log().setSink([this](LogLevel level, std::string_view line) {
      logged += std::string(Log::levelName(level)) + ": " + std::string(line) + "\n";
    });
    assembly->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  }

  // Runs the script; a failure is kept, not thrown, so that a thread of its own can run this too.
  void run() {
    try {
      if (!assembly) build();
      AssemblyDriver driver(*assembly, dumped);
      driver.runner().run(Script::parse(scriptFor(work), work.name + ".txt", root));
    } catch (const std::exception& error) {
      failure = error.what();
    }
  }

  // The names of the layers the script dumped (the base node left out).
  std::vector<std::string> layerNames() const {
    const auto tree = nlohmann::ordered_json::parse(dumped.str());
    std::vector<std::string> names;
    for (const auto& child : tree["children"]) names.push_back(child["name"].get<std::string>());
    if (!names.empty()) names.erase(names.begin());
    return names;
  }
};

std::vector<fs::path> filesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TwoAssembliesTest : public ScenarioRun {
 protected:
  TwoAssembliesTest() : ScenarioRun(std::initializer_list<std::string>{}) {
    // Nothing reaches the real home, whatever an assembly might ask the environment.
    environment.set("HOME", (folder / "home").string());
    environment.unset("XDG_DATA_HOME");
    environment.unset("XDG_CONFIG_HOME");
    environment.unset("XDG_CACHE_HOME");
    server = std::make_unique<ContentServerProcess>(std::vector<std::string>{
        "--root", generateContent().string(), "--port", "0", "--log", (folder / "server.log").string()});
    const std::string base = server->baseUrl() + "/";
    Const::resetForTests();
    Const::configure({base, base + "fontserver/", base + "adserver/", base + "index.html", ""});
    first.root = folder / "first";
    first.work = {"Anna", true};
    second.root = folder / "second";
    second.work = {"Bruno", false};
  }
  ~TwoAssembliesTest() override {
    first.assembly.reset();
    second.assembly.reset();
    Const::resetForTests();
  }

  // What each editor must show after its script, and what it must not have of the other's.
  static void expectOwnWorkOnly(const Editor& editor, const Editor& other) {
    SCOPED_TRACE(editor.work.name);
    ASSERT_EQ(editor.failure, "") << editor.logged;
    EXPECT_EQ(editor.layerNames(), std::vector<std::string>{editor.work.name}) << "its canvas holds its text alone";

    Scene& scene = editor.assembly->app().scene();
    EXPECT_EQ(Const::appDataStorePath(scene), editor.dataRoot().string());
    EXPECT_NE(layerCreator::_instance(scene), nullptr);
    EXPECT_NE(layerCreator::_instance(scene), layerCreator::_instance(other.assembly->app().scene()));
    EXPECT_NE(ImageDownloader::Instance(scene), ImageDownloader::Instance(other.assembly->app().scene()));

    // Its own catalogs and thumbnails, downloaded into its own data root.
    EXPECT_TRUE(fs::is_regular_file(editor.dataRoot() / "TAMPLATE_JSON/homecategory.json"));
    EXPECT_FALSE(filesBelow(editor.dataRoot() / "TAMPLATE_IMAGES").empty());
    const bool downloaded = fs::is_regular_file(editor.dataRoot() / "TAMPLATES/love_forever/item_data.xml");
    EXPECT_EQ(downloaded, editor.work.downloadTemplate) << "the template is where it was downloaded, only there";

    // Its saved picture in its own album, and the draft of its own text.
    EXPECT_EQ(filesBelow(editor.album()).size(), 1u);
    const std::vector<fs::path> drafts = filesBelow(editor.dataRoot() / "DRAFTS");
    std::string documents;
    for (const fs::path& file : drafts) {
      if (file.filename() == "item_data.xml") documents += readText(file);
    }
    EXPECT_NE(documents.find(editor.work.name), std::string::npos) << "its draft holds its text";
    EXPECT_EQ(documents.find(other.work.name), std::string::npos) << "and not the other's";
  }

  testing::EnvironmentGuard environment;
  std::unique_ptr<ContentServerProcess> server;
  Editor first;
  Editor second;
};

TEST_F(TwoAssembliesTest, SideBySideOnOneThreadNeitherSeesTheOther) {
  first.build();
  second.build();
  first.run();
  second.run();
  expectOwnWorkOnly(first, second);
  expectOwnWorkOnly(second, first);
}

TEST_F(TwoAssembliesTest, OnTwoThreadsAtOnceNeitherSeesTheOther) {
  std::thread one([this] { first.run(); });
  std::thread two([this] { second.run(); });
  one.join();
  two.join();
  expectOwnWorkOnly(first, second);
  expectOwnWorkOnly(second, first);
}

}  // namespace
}  // namespace letrova::test
