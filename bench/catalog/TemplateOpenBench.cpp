// Opening a template from the home screen of the real app, against the command line tools doing the transfer part
// of the same work, in the same run:
//
//   app        the card's first tap downloads the 2 MB package from the local content server, unpacks it into the
//              template folder and deletes the zip; the second tap reads its document and builds the canvas
//              (background picture decoded, text layer styled); then one frame draws the editor
//   reference  curl fetches the same package into a file and unzip unpacks it into a folder
//
// The counter "ratio" is the app's time over the reference's, the best of the iterations for each (the machine's
// other work only ever adds time); "copies" is the app's best time in full-frame memory copies. The package is one 700
// x 700 picture of noise (stored, as pictures are) and the document.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/AppAssembly.h"
#include "bench/BenchReference.h"
#include "bench/BenchHome.h"
#include "hub/layerCreator.h"
#include "catalog/CatalogDownloadChain.h"
#include "catalog/setBgButton.h"
#include "document/DocumentWriter.h"
#include "platform/device/ChildProcess.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "shell/Const.h"
#include "tests/platform/net/ContentServerProcess.h"
#include "tools/demo-content/ZipWriter.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

const char* const kCard =
    "mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love/Templates/Content/[Row] Data_0/Card";

// The served folder: a home catalog of one template, its thumbnail and its package.
void writeContent(const fs::path& root) {
  const auto write = [&root](const std::string& path, std::string_view text) {
    fs::create_directories((root / path).parent_path());
    writeWholeFile(root / path, asBytes(text));
  };
  write("index.html", "<html></html>");
  write("uploads/json/homecategory.json", R"({"HOME_CATEGORY": [{"name": "Love"}]})");
  write("uploads/json/homecontents.json",
        R"({"HOME_CONTENT": [{"category": "Love", "image": "big.png", "android_asset": "big.zip"}]})");
  for (const char* empty : {"bgimages", "frameimages", "stickercategory", "stickercontent", "patternimages"}) {
    write(std::string("uploads/json/") + empty + ".json", "{}");
  }
  fs::create_directories(root / "images/home_contents");
  writeWholeFile(root / "images/home_contents/big.png", gfx::Texture::create(8, 8, "big.png")->encodePng());

  auto noise = gfx::Texture::create(700, 700, "bg.png");
  std::mt19937 random(7);
  for (std::uint8_t& byte : noise->mutablePixels()) byte = static_cast<std::uint8_t>(random());
  ItemEntry page;
  page.bgImage = "bg.png";
  TextDetails text;
  text.text = "Anna";
  text.fontName = "Lobster";
  text.isEnableShadow = "0";
  text.shadowOpacity = text.textOpacity = "1";
  text.textRotateX = text.textRotateY = text.textPosX = text.textPosY = "0";
  text.textSize = "120";
  text.textWidth = "700";
  text.textHeight = "240";
  text.colorStyle = 1;
  text.shaderColor1 = "E0507AFF";
  page.textNameDetails = {text};
  const std::string xml = writeItemDatabaseXml(ItemDatabase{{page}});
  ZipWriter zip;
  zip.add("item_data.xml", Bytes(xml.begin(), xml.end()), ZipWriter::Compression::Deflate);
  zip.add("bg.png", noise->encodePng(), ZipWriter::Compression::Store);
  fs::create_directories(root / "uploads/android/home_contents");
  zip.write(root / "uploads/android/home_contents/big.zip");
}

// The app on the real screens, online against the server, with the home catalog built.
class Home {
 public:
  // Const must point at the server before the app exists.
  Home()
      : m_assembly({1080.0f, 1920.0f}, AppAssembly::Devices::Scripted,
                   fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets") {
    m_assembly.app().log().setSink([](LogLevel, std::string_view) {});
    m_assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    until([this] { return hub().part<CatalogDownloadChain>().catalogStepsDone == 8 && node(kCard); });
  }

  layerCreator& hub() { return *layerCreator::_instance(m_assembly.app().scene()); }
  Node* node(const std::string& path) { return m_assembly.app().scene().find(path); }
  setBgButton& card() { return *node(kCard)->getComponent<setBgButton>(); }
  App& app() { return m_assembly.app(); }
  Renderer& renderer() { return m_assembly.renderer(); }

  // Frames, back to back, until done holds (the network works between them).
  template <class F>
  void until(F done) {
    const auto limit = SteadyClock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (SteadyClock::now() > limit) throw std::runtime_error("the app did not get there in 30 seconds");
      app().step();
    }
  }

  // Back to the home screen with an empty canvas and no template on the device.
  void reset() {
    for (Node* layer : hub().videoArea->children()) {
      if (layer != hub().videoArea->children().front()) destroy(*layer);
    }
    for (Node* row : hub().textElementInScrollerParent->children()) destroy(*row);
    hub().EditingScreen->setActive(false);
    hub().CaptureObject->setActive(false);
    node("mainScreenCanvas")->setActive(true);
    fs::remove_all(Const::appDataStorePath(app().scene()) + "/TAMPLATES/big");
    card().setBGImageData(card().urlPath, card().zipData);
    app().step();
  }

 private:
  AppAssembly m_assembly;
};

void run(const std::vector<std::string>& argv) {
  auto child = ChildProcess::start(argv, ChildProcess::Output::Capture);
  if (child->wait() != 0) throw std::runtime_error(argv.front() + " failed");
}

void BM_OpenTemplate(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("letrova-template-bench-" + std::to_string(::getpid()));
  writeContent(folder / "root");
  ContentServerProcess server(
      {"--root", (folder / "root").string(), "--port", "0", "--log", (folder / "server.log").string()});
  const std::string base = server.baseUrl() + "/";
  Const::resetForTests();
  Const::configure({base, base + "fontserver/", base + "adserver/", base + "index.html", ""});
  Home home;
  const std::string package = base + "uploads/android/home_contents/big.zip";

  double appSeconds = 1e9;
  double referenceSeconds = 1e9;
  for (auto _ : state) {
    home.reset();
    const auto start = SteadyClock::now();
    home.card().isTamplateDataClick();
    home.until([&] { return !home.card().dh; });
    const std::uint64_t framesBefore = home.renderer().frameCount();
    home.card().isTamplateDataClick();
    home.app().step();
    const auto end = SteadyClock::now();
    if (!home.hub().EditingScreen->activeSelf() || home.renderer().frameCount() == framesBefore) {
      state.SkipWithError("the template did not open");
      break;
    }
    const double seconds = std::chrono::duration<double>(end - start).count();
    appSeconds = std::min(appSeconds, seconds);
    state.SetIterationTime(seconds);

    const fs::path zip = folder / "curl.zip";
    const fs::path unpacked = folder / "unzip";
    fs::remove_all(unpacked);
    const auto referenceStart = SteadyClock::now();
    run({"curl", "-s", "-f", "-o", zip.string(), package});
    run({"unzip", "-q", zip.string(), "-d", unpacked.string()});
    referenceSeconds =
        std::min(referenceSeconds, std::chrono::duration<double>(SteadyClock::now() - referenceStart).count());
    fs::remove(zip);
  }
  if (state.iterations() > 0) {
    state.counters["ratio"] = appSeconds / referenceSeconds;
    state.counters["copies"] = appSeconds / BenchReference::frameCopySeconds();
    state.counters["referenceMs"] = referenceSeconds * 1000.0;
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_OpenTemplate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
