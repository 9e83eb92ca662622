// The home catalog as it grows: 1,000 and 8,000 categories (four templates each), and the largest category file
// the catalog download limit lets in (DownloadLimits::catalog, with the templates of its first 1,000 categories),
// each opened on the real screens online (the catalogs come from a local content server) and offline (read from
// the cache), in the same run; and the small home catalog beside the largest background catalog the limit lets
// in (the picker catalogs are read while the home screen opens: offline at once, online after the last download).
// Each case runs in a child process of its own, so that its peak memory is its own (the child's maximum resident
// set) and a case that runs away cannot take the machine with it (the child has an address-space cap and a time
// limit). Counters of each case, the best of its repetitions:
//   firstMs     from the first frame to the end of the frame that shows the first home rows
//   nextMs      the ten frames after it (the rest of the catalog comes in there), together
//   worstNextMs the longest of those ten frames
//   longestMs   the longest single frame of the whole opening: from the first frame until the catalog chain is
//               through (online) and the workers are idle, and ten frames more; a pause the user sees
//   peakMB      the child's peak resident memory
//   categories  the categories in the category file
// A case that fails (timed out, ran out of its memory cap, never showed a row) is reported as an error.
// Time and memory are linear in the catalog when the 8,000 counters are at most 9 times the 1,000 ones (the small
// catalog of 10 categories is near the app's own start).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/AppAssembly.h"
#include "catalog/CatalogDownloadChain.h"
#include "hub/layerCreator.h"
#include "bench/BenchHome.h"
#include "platform/formats/FileIo.h"
#include "platform/net/DownloadService.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "shell/Const.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTemplatesPerCategory = 4;
constexpr int kLargest = -1;  // the case of the largest category file the download limit lets in
constexpr int kTemplatedCategories = 1000;  // in the largest case, the categories that have templates

std::string categoryName(int i) { return "Category " + std::to_string(i); }

// The category file of n categories, or for kLargest as many as fit under the download limit.
std::string categoryFile(int n, int& made) {
  std::string text = R"({"HOME_CATEGORY": [)";
  made = 0;
  const std::size_t limit = DownloadLimits{}.catalog - 64;
  for (int i = 0; n == kLargest || i < n; ++i) {
    const std::string element = std::string(i ? "," : "") + R"({"name": ")" + categoryName(i) + R"("})";
    if (n == kLargest && text.size() + element.size() + 2 > limit) break;
    text += element;
    ++made;
  }
  return text + "]}";
}

std::string contentsFile(int categories) {
  std::string text = R"({"HOME_CONTENT": [)";
  for (int i = 0; i < categories; ++i) {
    for (int t = 0; t < kTemplatesPerCategory; ++t) {
      const std::string id = std::to_string(i) + "_" + std::to_string(t);
      text += std::string(i || t ? "," : "") + R"({"category": ")" + categoryName(i) + R"(", "image": "t)" + id +
              R"(.png", "android_asset": "t)" + id + R"(.zip"})";
    }
  }
  return text + "]}";
}

// The catalog files of one case; backgrounds "" for none.
struct Catalogs {
  std::string categories;
  std::string contents;
  std::string backgrounds;
};

// The largest background catalog the download limit lets in.
std::string largestBackgrounds() {
  std::string text = R"({"BG_IMAGES": [)";
  const std::size_t limit = DownloadLimits{}.catalog - 64;
  for (int i = 0;; ++i) {
    const std::string element = std::string(i ? "," : "") + R"({"image": "bg)" + std::to_string(i) + R"(.png"})";
    if (text.size() + element.size() + 2 > limit) break;
    text += element;
  }
  return text + "]}";
}

struct Figures {
  double firstMs = 0.0;
  double nextMs = 0.0;
  double worstNextMs = 0.0;
  double longestMs = 0.0;
  int categories = 0;
  bool ok = false;
  char error[200] = {};
};

// The served folder with the catalogs of one case; "" offline.
struct Served {
  fs::path folder;
  std::unique_ptr<ContentServerProcess> server;
};

// In the child: the app on the real screens, started online or offline with the catalog files, stepped to the
// first frame that shows home rows and ten frames more, then on until the opening is over.
Figures runApp(const fs::path& home, const std::string& base, const Catalogs& catalogs) {
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  Const::resetForTests();
  if (base.empty()) {
    Const::configure({"", "", "", "http://127.0.0.1:9/", ""});  // the probe finds nobody: offline
  } else {
    Const::configure({base, base + "fontserver/", base + "adserver/", base + "index.html", ""});
  }
  AppAssembly assembly({1080.0f, 1920.0f}, AppAssembly::Devices::Scripted,
                       fs::path(LETROVA_SOURCE_DIR) / "screens" / "assets");
  // The start-up's last word (online or offline) and the last warning, to tell why a case shows no row.
  std::string said;
  assembly.app().log().setSink([&said](LogLevel level, std::string_view line) {
    if (level != LogLevel::Info || line.starts_with("start-up")) said = line;
  });
  assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
  Scene& scene = assembly.app().scene();
  if (base.empty()) {
    const std::string root = Const::appDataStorePath(scene);
    fs::create_directories(root + "/TAMPLATE_JSON");
    fs::create_directories(root + "/TAMPLATE_DATA_JSON");
    writeWholeFile(root + "/TAMPLATE_JSON/homecategory.json", asBytes(catalogs.categories));
    writeWholeFile(root + "/TAMPLATE_DATA_JSON/homecontents.json", asBytes(catalogs.contents));
    if (!catalogs.backgrounds.empty()) {
      fs::create_directories(root + "/BG_IMAGES_JSON");
      writeWholeFile(root + "/BG_IMAGES_JSON/bgimages.json", asBytes(catalogs.backgrounds));
    }
  }
  Node* empty = scene.find("mainScreenCanvas/androidScroll/TemplatesEmpty");
  if (!empty) throw std::runtime_error("the home screen has no TemplatesEmpty");
  Figures f;
  const auto start = Clock::now();
  const auto limit = start + std::chrono::seconds(150);
  // One frame, its app time the real time since the last one (as in the window: frames that take microseconds
  // must not run the probe's time limit out before the server answers); its real length in ms.
  auto last = start;
  auto frame = [&] {
    const auto begin = Clock::now();
    assembly.app().step(std::chrono::duration<double>(begin - last).count());
    last = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(last - begin).count();
    f.longestMs = std::max(f.longestMs, ms);
    return ms;
  };
  do {
    frame();
    if (Clock::now() > limit) throw std::runtime_error("no home row within 150 s; last: " + said);
  } while (empty->activeSelf());
  f.firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  for (int i = 0; i < 10; ++i) {
    const double ms = frame();
    f.nextMs += ms;
    f.worstNextMs = std::max(f.worstNextMs, ms);
  }
  // The rest of the opening: the chain's last catalogs (online) and what the workers read, then ten idle frames.
  const CatalogDownloadChain& chain = layerCreator::_instance(scene)->part<CatalogDownloadChain>();
  for (int idle = 0; idle < 10;) {
    frame();
    const bool over = (base.empty() || chain.catalogStepsDone == 8) && !assembly.workers().busy();
    idle = over ? idle + 1 : 0;
    if (Clock::now() > limit) throw std::runtime_error("the opening did not end within 150 s; last: " + said);
  }
  f.ok = true;
  return f;
}

// One case in a child process: its figures and its peak memory in MB.
Figures runCase(const Served& served, const Catalogs& catalogs, double& peakMB) {
  std::string pattern = (fs::temp_directory_path() / "letrova-home-bench-XXXXXX").string();
  const fs::path home = ::mkdtemp(pattern.data());
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
  const std::string base = served.server ? served.server->baseUrl() + "/" : "";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    const rlimit memory{6ull << 30, 6ull << 30};  // far above any linear case; the runaway ones stop here
    ::setrlimit(RLIMIT_AS, &memory);
    ::alarm(170);
    Figures f;
    try {
      f = runApp(home, base, catalogs);
    } catch (const std::exception& error) {
      std::snprintf(f.error, sizeof f.error, "%s", error.what());
    }
    if (::write(channel[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(2);
    _exit(0);
  }
  ::close(channel[1]);
  Figures f;
  const ssize_t got = ::read(channel[0], &f, sizeof f);
  ::close(channel[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  std::error_code ignored;
  fs::remove_all(home, ignored);
  if (got != static_cast<ssize_t>(sizeof f)) {
    f = {};
    std::snprintf(f.error, sizeof f.error, "the case's process ended with status %d (signal %d)", status,
                  WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return f;
}

void HomeCatalog(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool online = state.range(1) != 0;
  const bool largestPickers = state.range(2) != 0;
  int made = 0;
  Catalogs catalogs;
  catalogs.categories = categoryFile(n, made);
  catalogs.contents = contentsFile(n == kLargest ? kTemplatedCategories : n);
  if (largestPickers) catalogs.backgrounds = largestBackgrounds();
  Served served;
  if (online) {
    std::string pattern = (fs::temp_directory_path() / "letrova-home-served-XXXXXX").string();
    served.folder = ::mkdtemp(pattern.data());
    const fs::path json = served.folder / "uploads/json";
    fs::create_directories(json);
    writeWholeFile(json / "homecategory.json", asBytes(catalogs.categories));
    writeWholeFile(json / "homecontents.json", asBytes(catalogs.contents));
    if (largestPickers) writeWholeFile(json / "bgimages.json", asBytes(catalogs.backgrounds));
    writeWholeFile(served.folder / "index.html", asBytes(std::string_view("<html></html>")));
    served.server = std::make_unique<ContentServerProcess>(
        std::vector<std::string>{"--root", served.folder.string(), "--port", "0", "--log", "/dev/null"});
  }
  Figures best;
  best.firstMs = best.nextMs = best.worstNextMs = best.longestMs = 1e12;
  double peak = 0.0;
  std::string error;
  for (auto _ : state) {
    double peakMB = 0.0;
    const Figures f = runCase(served, catalogs, peakMB);
    if (!f.ok) {
      error = f.error;
      break;
    }
    best.firstMs = std::min(best.firstMs, f.firstMs);
    best.nextMs = std::min(best.nextMs, f.nextMs);
    best.worstNextMs = std::min(best.worstNextMs, f.worstNextMs);
    best.longestMs = std::min(best.longestMs, f.longestMs);
    peak = peak == 0.0 ? peakMB : std::min(peak, peakMB);
    state.SetIterationTime((f.firstMs + f.nextMs) / 1000.0);
  }
  served.server.reset();
  if (!served.folder.empty()) fs::remove_all(served.folder);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.counters["firstMs"] = best.firstMs;
  state.counters["nextMs"] = best.nextMs;
  state.counters["worstNextMs"] = best.worstNextMs;
  state.counters["longestMs"] = best.longestMs;
  state.counters["peakMB"] = peak;
  state.counters["categories"] = made;
}
BENCHMARK(HomeCatalog)
    ->ArgNames({"categories", "online", "largestPickers"})
    ->ArgsProduct({{10, 1000, 8000, kLargest}, {0, 1}, {0}})
    ->Args({10, 0, 1})
    ->Args({10, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
