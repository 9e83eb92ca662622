// Start-up and the creations tab with a big album, against the same app with an empty album in the same run. Each
// app runs in a fresh process of its own (this program started again), so that its peak memory is its own. The album's pictures are 1080 x 1080
// saves (one file, linked under every name). "warm" runs start with the thumbnails of the rows in view already in the
// thumbnail cache (a restart), the others with an empty cache.
//
// What each child measures, in the order a user meets it:
// - the first frame: the app put together on the real screens, its screens loaded, the first frame stepped;
// - then the user waits on the home screen, unmeasured, until the splash has gone (it covers the tabs for its first
//   seconds, so nobody taps one before) and the album's listing has come in;
// - opening My Creations: the tab's toggle and the frames until the tab shows what it holds (the rows in view, with
//   their thumbnails or not yet; the empty album's few words), each frame a real one of 1/60 s;
// - the thumbnails: from the opening until the rows in view show their thumbnails and the pool is idle.
//
// Time: the first frame of the album's app. Counters: firstFrameOfEmpty, openOfEmpty (the album's figure over the
// empty album's), openOfScreenful (over an album of kScreenful creations, which fills the tab once: opening draws a
// screenful of cards, which costs more than the empty state's few words whatever the album's size), addedMB (peak
// memory above the empty album's), firstFrameMs, openMs, openFrames (the frames the opening took), thumbnailsMs,
// peakMB.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppAssembly.h"
#include "bench/BenchHome.h"
#include "bench/BenchReference.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/controls/Toggle.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenful = 8;

struct Figures {
  double firstFrameMs = 0;
  double openMs = 0;
  int openFrames = 0;
  double thumbnailsMs = 0;
  double peakMB = 0;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A saved creation's picture: a coloured square with a band.
Bytes creation() {
  auto picture = gfx::Texture::create(1080, 1080);
  auto pixels = picture->mutablePixels();
  for (std::size_t p = 0; p < pixels.size(); p += 4) {
    const std::size_t row = p / 4 / 1080;
    pixels[p] = 120;
    pixels[p + 1] = static_cast<std::uint8_t>(row % 256);
    pixels[p + 2] = 180;
    pixels[p + 3] = row > 400 && row < 680 ? 255 : 0;
  }
  return picture->encodePng();
}

// A home of its own for each album size, with the album made once per run.
fs::path homeFor(int creations) {
  const fs::path home = fs::path(std::getenv("HOME")) / ("album-" + std::to_string(creations));
  const fs::path album = home / "Pictures/Letrova";
  if (!fs::exists(album)) {
    fs::create_directories(album);
    const fs::path first = album / "Letrova_2026_01_01_00_00_00_000.png";
    if (creations > 0) writeWholeFile(first, creation());
    for (int i = 1; i < creations; ++i) {
      fs::create_hard_link(first, album / ("Letrova_2026_01_01_00_00_00_000_" + std::to_string(i) + ".png"));
    }
  }
  return home;
}

// The app's run in the child: returns its figures but the peak memory.
Figures runApp(const fs::path& home) {
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  Figures figures;
  const auto start = std::chrono::steady_clock::now();
  AppAssembly assembly({1080.0f, 1920.0f}, AppAssembly::Devices::Scripted,
                       fs::path(LETROVA_SOURCE_DIR) / "screens/assets");
  assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  assembly.app().step();
  figures.firstFrameMs = millisecondsSince(start);

  Scene& scene = assembly.app().scene();
  Node* splash = scene.find("/mainScreenCanvas/splashScreen");
  if (!splash) std::_Exit(4);
  for (int frame = 0; splash->activeSelf(); ++frame) {
    if (frame > 60 * 60) std::_Exit(4);
    assembly.app().step();
  }
  if (!assembly.workers().settle(120.0)) std::_Exit(3);

  Node* tab = scene.find("/mainScreenCanvas/Tabs/myCreationScreen");
  Node* empty = scene.find("/mainScreenCanvas/MyCreations/CreationsEmpty");
  Node* list = scene.find("/mainScreenCanvas/MyCreations/CreationsList");
  if (!tab || !empty || !list || !list->getComponent<RecyclingListView>()) std::_Exit(4);
  const RecyclingListView& rows = *list->getComponent<RecyclingListView>();
  const auto shows = [&] {
    return empty->activeInHierarchy() || (list->activeInHierarchy() && !rows.visibleIndexes().empty());
  };
  const auto open = std::chrono::steady_clock::now();
  tab->getComponent<Toggle>()->setIsOn(true);
  do {
    if (++figures.openFrames > 600) std::_Exit(5);
    assembly.app().step();
  } while (!shows());
  figures.openMs = millisecondsSince(open);
  if (!assembly.workers().settle(120.0)) std::_Exit(3);
  figures.thumbnailsMs = millisecondsSince(open);
  return figures;
}

// The peak resident set of this process so far, in MB.
double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kilobytes
  }
  return 0.0;
}

constexpr const char* kChildFlag = "--album-start-child";

// Runs the app in a process of its own, started afresh from this program (a fork alone would share the
// benchmark's heap with the app, and the app's first writes to it would be copies the app never makes).
Figures runInChild(int creations, bool warm) {
  const fs::path home = homeFor(creations);
  if (!warm) fs::remove_all(home / ".cache/thumbnails");
  const fs::path program = fs::read_symlink("/proc/self/exe");
  int channel[2];
  if (::pipe(channel) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string fd = std::to_string(channel[1]);
    ::execl(program.c_str(), program.c_str(), kChildFlag, home.c_str(), fd.c_str(), nullptr);
    std::_Exit(6);
  }
  ::close(channel[1]);
  Figures figures;
  const ssize_t got = ::read(channel[0], &figures, sizeof figures);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the app with %d creations failed (status %d)\n", creations, status);
    std::abort();
  }
  return figures;
}

// The child: runs the app in home and writes its figures to the file descriptor fd.
int childMain(const char* home, int fd) {
  Figures figures = runApp(home);
  figures.peakMB = peakMegabytes();
  if (::write(fd, &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) return 2;
  return 0;
}

void BM_AlbumStart(benchmark::State& state) {
  const int creations = static_cast<int>(state.range(0));
  const bool warm = state.range(1) != 0;
  // Made before the first measure, so that preparing the album does not count.
  homeFor(0);
  homeFor(kScreenful);
  homeFor(creations);
  if (warm) {
    runInChild(kScreenful, false);
    runInChild(creations, false);
  }
  // Each figure is the median over the iterations: the machine's other work makes single runs vary.
  std::vector<double> firstFrameOfEmpty, openOfEmpty, openOfScreenful, addedMB, firstFrameMs, openMs, openFrames,
      thumbnailsMs, peakMB;
  for (auto _ : state) {
    const Figures empty = runInChild(0, warm);
    const Figures screenful = runInChild(kScreenful, warm);
    const Figures album = runInChild(creations, warm);
    state.SetIterationTime(album.firstFrameMs / 1000.0);
    firstFrameOfEmpty.push_back(album.firstFrameMs / empty.firstFrameMs);
    openOfEmpty.push_back(album.openMs / empty.openMs);
    openOfScreenful.push_back(album.openMs / screenful.openMs);
    addedMB.push_back(album.peakMB - empty.peakMB);
    firstFrameMs.push_back(album.firstFrameMs);
    openMs.push_back(album.openMs);
    openFrames.push_back(album.openFrames);
    thumbnailsMs.push_back(album.thumbnailsMs);
    peakMB.push_back(album.peakMB);
  }
  state.counters["firstFrameOfEmpty"] = median(firstFrameOfEmpty);
  state.counters["openOfEmpty"] = median(openOfEmpty);
  state.counters["openOfScreenful"] = median(openOfScreenful);
  state.counters["addedMB"] = median(addedMB);
  state.counters["firstFrameMs"] = median(firstFrameMs);
  state.counters["openMs"] = median(openMs);
  state.counters["openFrames"] = median(openFrames);
  state.counters["thumbnailsMs"] = median(thumbnailsMs);
  state.counters["peakMB"] = median(peakMB);
}
BENCHMARK(BM_AlbumStart)
    ->ArgNames({"creations", "warm"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == letrova::kChildFlag) return letrova::childMain(argv[2], std::atoi(argv[3]));
  return letrova::runBenchmarksInTemporaryHome(argc, argv);
}
