// The creations tab holding 200 saved creations, against the same app with an empty list: the memory the list
// adds once it is shown. The app runs on the real screens with its home and data folders in a fresh temporary
// folder; the 200 pictures (1080 x 1080, as saves make them) are put in its album folder and listed the way the
// creations tab lists a folder. Counters: "addedMB", the growth of the resident set, and "ofBudget", that growth
// over the 300 MB a gallery of this size may take.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppAssembly.h"
#include "bench/BenchHome.h"
#include "export/MyCreation.h"
#include "platform/device/StoragePaths.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

constexpr int kCreations = 200;
constexpr double kBudgetMB = 300.0;

double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A saved creation's picture: a coloured square with a band, different for each i.
Bytes creation(int i) {
  auto picture = gfx::Texture::create(1080, 1080);
  auto pixels = picture->mutablePixels();
  for (std::size_t p = 0; p < pixels.size(); p += 4) {
    const std::size_t row = p / 4 / 1080;
    pixels[p] = static_cast<std::uint8_t>(40 + i);
    pixels[p + 1] = static_cast<std::uint8_t>(row % 256);
    pixels[p + 2] = 180;
    pixels[p + 3] = row > 400 && row < 680 ? 255 : 0;
  }
  return picture->encodePng();
}

void BM_GalleryOf200Creations(benchmark::State& state) {
  for (auto _ : state) {
    AppAssembly assembly({1080.0f, 1920.0f}, AppAssembly::Devices::Scripted,
                         fs::path(LETROVA_SOURCE_DIR) / "screens/assets");
    assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    for (int i = 0; i < 30; ++i) assembly.app().step();
    MyCreation& list = *assembly.app().scene().find("/mainScreenCanvas")->getComponent<MyCreation>();
    const fs::path album = fs::path(assembly.devices().storage->publicPicturesFolder()) / "Letrova";
    fs::create_directories(album);

    // The pictures are made before the first measure, so that only the list's own memory counts.
    std::vector<Bytes> pictures;
    for (int i = 0; i < kCreations; ++i) pictures.push_back(creation(i));
    const double before = residentMB();
    for (int i = 0; i < kCreations; ++i) {
      const fs::path file = album / ("Letrova_2026_01_01_00_00_00_" + std::to_string(100 + i) + ".png");
      writeWholeFile(file, pictures[static_cast<std::size_t>(i)]);
      list.AddFile(file.string());
    }
    pictures.clear();
    for (int i = 0; i < 60; ++i) assembly.app().step();
    const double added = residentMB() - before;
    state.counters["addedMB"] = added;
    state.counters["ofBudget"] = added / kBudgetMB;
  }
}
BENCHMARK(BM_GalleryOf200Creations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
