// The content road on loopback, each case against the curl command line tool doing the same work in the same run:
//
//   Thumbnails/ImageDownloader  200 thumbnails (20 to 60 KB of PNG each) from the content server through the image
//                               cache into "/BG_IMAGES/" and onto 200 image views, the cache empty each time;
//                               reference: curl --parallel --parallel-max 16 fetching the same 200 files to disk,
//                               run just before each repetition so that both see the same load.
//   CatalogChain                the eight catalog steps one after another, each written into its folder;
//                               reference: one curl process fetching the eight files one after another.
//
// Thumbnails reports curl_ratio, the median over its repetitions of the repetition's time divided by its curl run's,
// and curl_ratio_worst, the largest of them: a stall in one burst (a connection that waits a second to be accepted)
// shows there even when the median hides it. CatalogChain reports curl_ratio: the best of its runs divided by the best
// of three curl runs. Below 1 is faster than curl. The frames are run back to back, as fast as the machine goes (the
// headless driver's way), the network pumped once a frame; frames tells how many the slowest thumbnail run took.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ComponentCatalog.h"
#include "catalog/CatalogDownloadChain.h"
#include "catalog/ImageDownloader.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/StorageLayout.h"
#include "platform/gfx/Texture.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ImageView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "shell/StartUp.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kThumbnails = 200;

const char* const kCatalogPaths[] = {"uploads/json/homecategory.json",
                                     "uploads/json/homecontents.json",
                                     "uploads/json/bgimages.json",
                                     "uploads/json/frameimages.json",
                                     "uploads/json/stickercategory.json",
                                     "uploads/json/stickercontent.json",
                                     "fontserver/uploads/json/fontcontents.json",
                                     "uploads/json/patternimages.json"};

// A noisy PNG of about the given size: random pixels barely compress, so the size follows the pixel count.
std::string noisePng(int targetBytes, unsigned seed) {
  const int side = std::max(8, static_cast<int>(std::sqrt(targetBytes / 4.0)));
  auto picture = gfx::Texture::create(side, side, "thumb");
  std::mt19937 random(seed);
  auto pixels = picture->mutablePixels();
  for (auto& byte : pixels) byte = static_cast<uint8_t>(random());
  const std::vector<uint8_t> bytes = picture->encodePng();
  return std::string(bytes.begin(), bytes.end());
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs a program with arguments and waits for it; throws when it fails.
void run(const std::vector<std::string>& arguments) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(arguments.front() + " failed with status " + std::to_string(status));
  }
}

// The served folder, the server, and a data root: made once for the whole run.
struct Content {
  fs::path folder;
  std::unique_ptr<ContentServerProcess> server;
  std::vector<std::string> thumbnails;  // addresses

  Content() {
    std::string pattern = (fs::temp_directory_path() / "letrova-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    std::mt19937 sizes(3);
    for (int i = 0; i < kThumbnails; ++i) {
      writeFile(folder / "root/images/bg_category" / ("thumb_" + std::to_string(i) + ".png"),
                noisePng(20000 + static_cast<int>(sizes() % 40000), static_cast<unsigned>(i)));
    }
    for (const char* path : kCatalogPaths) writeFile(folder / "root" / path, std::string(2000, ' ') + "{}");
    writeFile(folder / "root/index.html", "<html></html>");
    server = std::make_unique<ContentServerProcess>(
        std::vector<std::string>{"--root", (folder / "root").string(), "--port", "0", "--log", "/dev/null"});
    for (int i = 0; i < kThumbnails; ++i) {
      thumbnails.push_back(server->baseUrl() + "/images/bg_category/thumb_" + std::to_string(i) + ".png");
    }
  }
  ~Content() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string base() const { return server->baseUrl() + "/"; }
};

Content& content() {
  static Content shared;
  return shared;
}

// An app with the editor controller, the image cache and kThumbnails image views, offline (no probe answers), its
// data root in the content folder.
struct Editor {
  HttpClient client;
  DownloadService downloads{client};
  DeviceServices device;
  App app;
  // As the app has it: as many threads as the CPUs this process may use, less the UI thread's.
  WorkerPool workers{app};

  Editor() {
    Const::resetForTests();
    const std::string base = content().base();
    Const::configure({base, base + "fontserver/", base + "adserver/", "http://127.0.0.1:1/", ""});
    ScriptedDeviceOptions options;
    options.layout = StorageLayout::under((content().folder / "home").string(), "");
    options.clock = [this] { return app.time(); };
    device = makeScriptedServices(std::move(options));
    app.log().setSink([](LogLevel, std::string_view) {});
    app.scene().services().set<DeviceServices>(&device);
    app.scene().services().set<HttpClient>(&client);
    app.scene().services().set<DownloadService>(&downloads);
    app.scene().services().set<WorkerPool>(&workers);
    app.addNetworkPump([this] { client.pump(); });
    addControlLayoutPass(app);
    ComponentCatalog::registerAll(app.registry());
    StartUp::startUpActions(app.registry()) = {};
    CatalogDownloadChain::readers(app.registry()) = {};
    std::string scene =
        "<screen><node name=\"Controller\"><layerCreator/></node>"
        "<node name=\"ImageCache\"><ImageDownloader/></node><node name=\"Views\">";
    for (int i = 0; i < kThumbnails; ++i) scene += "<node name=\"V" + std::to_string(i) + "\"><ImageView/></node>";
    scene += "</node></screen>";
    ScreenLoader(app.scene(), fs::temp_directory_path()).loadText(scene, app.root(), "bench.xml");
    app.step();
  }
  ~Editor() { Const::resetForTests(); }

  void stepUntil(const std::function<bool()>& done) {
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (Clock::now() > limit) throw std::runtime_error("the benchmark's downloads did not end within a minute");
      app.step(1.0 / 60.0);
    }
  }
};

// The best of three runs of curl.
double curlSeconds(const std::vector<std::string>& arguments) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    run(arguments);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// One run of curl fetching the thumbnails, in seconds.
double curlThumbnailSeconds() {
  const fs::path out = content().folder / "curl-thumbs";
  fs::remove_all(out);
  fs::create_directories(out);
  std::vector<std::string> arguments{"curl",           "--silent", "--no-progress-meter", "--fail", "--parallel",
                                     "--parallel-max", "16"};
  for (int i = 0; i < kThumbnails; ++i) {
    arguments.push_back("-o");
    arguments.push_back((out / ("thumb_" + std::to_string(i) + ".png")).string());
    arguments.push_back(content().thumbnails[static_cast<std::size_t>(i)]);
  }
  const auto start = Clock::now();
  run(arguments);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double curlCatalogSeconds() {
  static const double seconds = [] {
    const fs::path out = content().folder / "curl-catalogs";
    fs::create_directories(out);
    std::vector<std::string> arguments{"curl", "--silent", "--fail"};
    for (const char* path : kCatalogPaths) {
      arguments.push_back("-H");
      arguments.push_back("Cache-Control: max-age=0, no-cache, no-store");
      arguments.push_back("-H");
      arguments.push_back("Pragma: no-cache");
      arguments.push_back("-o");
      arguments.push_back((out / fs::path(path).filename()).string());
      arguments.push_back(content().base() + path);
    }
    return curlSeconds(arguments);
  }();
  return seconds;
}

// Each repetition starts cold, as curl does: a new client (no kept-alive connection) and an empty cache folder.
void Thumbnails(benchmark::State& state) {
  std::vector<double> ratios;
  long frames = 0;
  bool allArrived = true;
  for (auto _ : state) {
    state.PauseTiming();
    const double curl = curlThumbnailSeconds();
    auto editor = std::make_unique<Editor>();
    ImageDownloader& cache = *ImageDownloader::Instance(editor->app.scene());
    std::vector<Ref<ImageView>> views;
    for (int i = 0; i < kThumbnails; ++i) {
      views.emplace_back(editor->app.scene().find("/Views/V" + std::to_string(i))->getComponent<ImageView>());
    }
    const fs::path folder = Const::appDataStorePath(editor->app.scene()) + "/BG_IMAGES";
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();

    const auto start = Clock::now();
    const long firstFrame = editor->app.frameCount();
    for (int i = 0; i < kThumbnails; ++i) {
      cache.downloadImage(content().thumbnails[static_cast<std::size_t>(i)], {}, views[static_cast<std::size_t>(i)],
                          "/BG_IMAGES/");
    }
    editor->stepUntil([&] { return cache.requestsInFlight == 0; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (ratios.empty() || seconds / curl > *std::max_element(ratios.begin(), ratios.end())) {
      frames = editor->app.frameCount() - firstFrame;
    }
    ratios.push_back(seconds / curl);
    // Each repetition's figures, for reading a stall that the median and the worst alone do not place.
    std::fprintf(stderr, "Thumbnails repetition %zu: %.1f ms, curl %.1f ms, ratio %.2f, %ld frames\n", ratios.size(),
                 seconds * 1e3, curl * 1e3, seconds / curl, editor->app.frameCount() - firstFrame);

    state.PauseTiming();
    for (const auto& view : views) allArrived = allArrived && view->texture() != nullptr;
    editor.reset();
    state.ResumeTiming();
  }
  if (!allArrived) state.SkipWithError("a thumbnail did not arrive");
  std::sort(ratios.begin(), ratios.end());
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["curl_ratio"] = ratios[ratios.size() / 2];
  state.counters["curl_ratio_worst"] = ratios.back();
}
BENCHMARK(Thumbnails)->Name("Thumbnails/ImageDownloader")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void CatalogChain(benchmark::State& state) {
  Editor editor;
  layerCreator& hub = *editor.app.scene().find("/Controller")->getComponent<layerCreator>();
  CatalogDownloadChain& chain = hub.part<CatalogDownloadChain>();
  int readings = 0;
  CatalogDownloadChain::readers(editor.app.registry()).ReadingJSON = [&](layerCreator&) { ++readings; };
  double best = 1e9;
  for (auto _ : state) {
    const int before = readings;
    const auto start = Clock::now();
    hub.startTask(chain.downloadTamplate_JSON(Const::tamplate_cat_json()), "bench chain");
    editor.stepUntil([&] { return readings > before; });
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  // The best run of each: one connection, kept alive through the eight steps, as curl keeps it.
  state.counters["curl_ratio"] = best / curlCatalogSeconds();
}
BENCHMARK(CatalogChain)->Name("CatalogChain")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace letrova

BENCHMARK_MAIN();
