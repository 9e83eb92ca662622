// A catalog of 5,000 templates to its first drawn screen against the same screen for 20, in the same run: the
// cached home catalog is read (setStickerContentData), the category's full-screen list is opened (see-more) and
// one frame draws it. Only the rows in view exist as nodes, so the list costs the same whatever its length. The
// read takes the whole contents file from disk but only the templates up to the point where every home row is full
// (16 here: more than the list's first screen shows); the rest of the catalog is taken in by a frame task in the
// next frame, which the benchmark times apart (next5000, next20). Counters, each the best of the iterations (the
// machine's other work only ever adds time):
//   ratio       the whole way, 5,000 over 20
//   listRatio   from the read catalog to the drawn screen (see-more and the frame), 5,000 over 20
//   ms5000, ms20, read5000, read20   the whole way and the read alone, in milliseconds
//   next5000, next20                 the frame after, which takes in the rest of the catalog, in milliseconds
//   rows5000, rows20                 the row nodes each list made (in view and recycled)
//   copies      the 5,000 whole way in full-frame memory copies
//
// The app runs offline on the real screens; its thumbnails are not on the device and never arrive, so both lists
// draw the same empty cards.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/AppAssembly.h"
#include "bench/BenchReference.h"
#include "bench/BenchHome.h"
#include "catalog/CellViewRow.h"
#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "shell/Const.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

struct Measured {
  double seconds = 0.0;      // the whole way
  double readSeconds = 0.0;  // reading the catalog
  double nextSeconds = 0.0;  // the frame after the first drawn one
  int rows = 0;
};

// The app started offline; then the home catalog of n templates is cached and read, the list opened and drawn.
Measured openList(int n) {
  AppAssembly assembly({1080.0f, 1920.0f}, AppAssembly::Devices::Scripted,
                       fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets");
  assembly.app().log().setSink([](LogLevel, std::string_view) {});
  assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  for (int i = 0; i < 30; ++i) assembly.app().step();  // the start-up, offline with nothing cached

  const std::string root = Const::appDataStorePath(assembly.app().scene());
  writeWholeFile(root + "/TAMPLATE_JSON/homecategory.json",
                 asBytes(std::string_view(R"({"HOME_CATEGORY": [{"name": "Love"}]})")));
  std::string contents = R"({"HOME_CONTENT": [)";
  for (int i = 0; i < n; ++i) {
    contents += std::string(i ? "," : "") + R"({"category": "Love", "image": "t)" + std::to_string(i) +
                R"(.png", "android_asset": "t)" + std::to_string(i) + R"(.zip"})";
  }
  writeWholeFile(root + "/TAMPLATE_DATA_JSON/homecontents.json", asBytes(contents + "]}"));

  Scene& scene = assembly.app().scene();
  const auto start = SteadyClock::now();
  TamplateData::_instance(scene)->setStickerContentData();
  const auto read = SteadyClock::now();
  scene.find("mainScreenCanvas/androidScroll/ListContent/TemplateRows/Love")
      ->getComponent<ScrollingData>()
      ->toSeeMore();
  assembly.app().step();
  Measured m;
  m.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  m.readSeconds = std::chrono::duration<double>(read - start).count();
  Node& list = *scene.find("mainScreenCanvas/FullScreenLists/Lists/Love");
  // Every CellViewRow below the list but its prototype.
  m.rows = static_cast<int>(list.getComponentsInChildren<CellViewRow>(true).size()) - 1;
  const auto next = SteadyClock::now();
  assembly.app().step();
  m.nextSeconds = std::chrono::duration<double>(SteadyClock::now() - next).count();
  if (list.getComponent<ScrollingData>()->BG_urlPath.size() != static_cast<std::size_t>(n)) {
    throw std::runtime_error("the full-screen list did not get the whole catalog in the frame after the first");
  }
  // The next app starts with nothing cached again; else its start-up would build a "Love" row of its own from
  // these files, ahead of the one measured.
  fs::remove(root + "/TAMPLATE_JSON/homecategory.json");
  fs::remove(root + "/TAMPLATE_DATA_JSON/homecontents.json");
  return m;
}

void BM_CatalogOf5000ToFirstScreen(benchmark::State& state) {
  Const::resetForTests();
  Const::configure({"", "", "", "http://127.0.0.1:9/", ""});  // the probe finds nobody: offline
  double small = 1e9, large = 1e9, smallRead = 1e9, largeRead = 1e9, smallList = 1e9, largeList = 1e9;
  double smallNext = 1e9, largeNext = 1e9;
  Measured last20, last5000;
  for (auto _ : state) {
    last20 = openList(20);
    last5000 = openList(5000);
    small = std::min(small, last20.seconds);
    large = std::min(large, last5000.seconds);
    smallRead = std::min(smallRead, last20.readSeconds);
    largeRead = std::min(largeRead, last5000.readSeconds);
    smallList = std::min(smallList, last20.seconds - last20.readSeconds);
    largeList = std::min(largeList, last5000.seconds - last5000.readSeconds);
    smallNext = std::min(smallNext, last20.nextSeconds);
    largeNext = std::min(largeNext, last5000.nextSeconds);
    state.SetIterationTime(last5000.seconds);
  }
  if (state.iterations() > 0) {
    state.counters["ratio"] = large / small;
    state.counters["listRatio"] = largeList / smallList;
    state.counters["ms5000"] = large * 1000.0;
    state.counters["ms20"] = small * 1000.0;
    state.counters["read5000"] = largeRead * 1000.0;
    state.counters["read20"] = smallRead * 1000.0;
    state.counters["next5000"] = largeNext * 1000.0;
    state.counters["next20"] = smallNext * 1000.0;
    state.counters["rows5000"] = last5000.rows;
    state.counters["rows20"] = last20.rows;
    state.counters["copies"] = large / BenchReference::frameCopySeconds();
  }
}
BENCHMARK(BM_CatalogOf5000ToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
