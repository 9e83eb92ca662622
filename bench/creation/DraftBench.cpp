// A creation's draft on the real app and screens: ten styled text layers (per-letter colours, bold and italic, an
// outline, a drop shadow, an arc, a tilt) over a background colour. Each case reports its ratio against a reference
// measured in the same run, the best of the iterations for each (the machine's other work only ever adds time):
//
//   BM_DraftReopen   "ratio": reopening the draft (the document and the layers' saved state read, the canvas built,
//                    every layer set to its state, the first frame drawn) over a template open of the same layers
//                    (the same document from a template folder, built, the first frame drawn)
//   BM_DraftSave     "writes": writing the draft of a new picture (its document, its layers' state, the font it
//                    names, in a folder staged and renamed into place) over one write() of the same bytes into a
//                    new file

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppAssembly.h"
#include "bench/BenchHome.h"
#include "bench/BenchReference.h"
#include "canvas/CanvasBuilder.h"
#include "canvas/LayerOperations.h"
#include "canvas/objectEdit.h"
#include "creation/DraftStore.h"
#include "document/DocumentReader.h"
#include "hub/layerCreator.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/TextView.h"
#include "shell/ScreenSwitching.h"
#include "text/ArcText.h"
#include "text/ColorStyles.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

double since(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

class DraftScene {
 public:
  DraftScene() : m_home(std::getenv("HOME")) {
    m_app = std::make_unique<AppAssembly>(Vec2{1080, 1920}, AppAssembly::Devices::Scripted);
    m_app->app().log().setSink([](LogLevel, std::string_view) {});
    m_app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    step();
    editor().mainScreenCanvas->setActive(false);
    makeLayers();
    DraftStore::writeDraft(editor(), kPicture);
    // The template: the same folder without the layers' state, opened as a template folder is.
    m_template = m_home + "/template/";
    fs::create_directories(m_template);
    for (const auto& entry : fs::directory_iterator(DraftStore::folderFor(scene(), kPicture)))
      if (entry.path().filename() != DraftStore::kStateName) fs::copy_file(entry.path(), m_template / entry.path().filename());
  }

  static constexpr const char* kPicture = "Letrova_2027_01_01_10_00_00_000.png";

  void step() { m_app->app().step(1.0 / 60.0); }
  Scene& scene() { return m_app->app().scene(); }
  layerCreator& editor() { return *layerCreator::_instance(scene()); }
  const std::string& home() const { return m_home; }

  // Empties the canvas, as leaving the editor does, and lets the removals happen.
  void clear() {
    editor().part<ScreenSwitching>().resetAndFreeSpace(true);
    editor().mainScreenCanvas->setActive(false);
    step();
  }
  // Seconds to reopen the draft and draw the first frame.
  double reopen() {
    const auto start = SteadyClock::now();
    DraftStore::openDraft(editor(), kPicture);
    step();
    return since(start);
  }
  // Seconds to open the same layers as a template and draw the first frame.
  double openTemplate() {
    const auto start = SteadyClock::now();
    editor().part<CanvasBuilder>().setReadyTamplates(loadItemDatabase(m_template / "item_data.xml"),
                                                     m_template.string());
    step();
    return since(start);
  }

 private:
  void makeLayers() {
    layerCreator& hub = editor();
    hub.EditingScreen->setActive(true);
    hub.CaptureObject->setActive(true);
    LayerOperations& layers = hub.part<LayerOperations>();
    layers.setBG(nullptr, Color::fromBytes(250, 240, 230));
    const char* names[] = {"Sophia", "Liam", "Olivia", "Noah", "Emma", "Mateo", "Ava", "Lucas", "Mia", "Elias"};
    for (int i = 0; i < 10; ++i) {
      Node& layer = layers.setTamplateName(names[i]);
      hub.part<ColorStyles>().resetSeperateTextColor(
          {Color::fromBytes(42, 157, 143), Color::fromBytes(231, 111, 81), Color::fromBytes(233, 196, 106)});
      objectEdit& edit = *layer.getComponent<objectEdit>();
      for (const Ref<TextView>& view : edit.editText) {
        view->setFontStyle(i % 4);
        view->setAlignmentName(i % 2 ? "MiddleLeft" : "MiddleRight");
        view->setOutlineWidth(2);
        if (auto* arc = view->node().getComponent<ArcText>()) arc->setArcAngle(static_cast<float>(10 * i));
        if (auto* shadow = view->node().getComponent<DropShadowEffect>()) shadow->setOffset({6, -4});
      }
      edit.verticalLayout->node().setLocalEulerAngles({static_cast<float>(3 * i), 0, 0});
      layer.setAnchoredPosition({static_cast<float>((i % 2) * 300 - 150), static_cast<float>(780 - i * 170)});
    }
    step();
  }

  std::string m_home;
  fs::path m_template;
  std::unique_ptr<AppAssembly> m_app;
};

DraftScene& draftScene() {
  static DraftScene s;
  return s;
}

BENCHMARK(BenchReference::runFrameCopy)->Name("BM_FrameCopy")->Unit(benchmark::kMicrosecond);

void BM_DraftReopen(benchmark::State& state) {
  DraftScene& s = draftScene();
  double draft = 1e9;
  double opened = 1e9;
  for (auto _ : state) {
    state.PauseTiming();
    s.clear();
    state.ResumeTiming();
    draft = std::min(draft, s.reopen());
    state.PauseTiming();
    s.clear();
    opened = std::min(opened, s.openTemplate());
    state.ResumeTiming();
  }
  state.counters["ratio"] = draft / opened;
  state.counters["draft_ms"] = draft * 1e3;
  state.counters["template_ms"] = opened * 1e3;
}
BENCHMARK(BM_DraftReopen)->Unit(benchmark::kMillisecond)->Iterations(15);

// One write() of bytes into a new file, the best of a few.
double oneWriteSeconds(const std::vector<char>& bytes, const fs::path& file) {
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    fs::remove(file);
    const auto start = SteadyClock::now();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
    best = std::min(best, since(start));
  }
  return best;
}

void BM_DraftSave(benchmark::State& state) {
  DraftScene& s = draftScene();
  s.clear();
  s.reopen();
  const fs::path folder = DraftStore::folderFor(s.scene(), DraftScene::kPicture);
  std::vector<char> bytes;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const Bytes file = readWholeFile(entry.path());
    bytes.insert(bytes.end(), file.begin(), file.end());
  }
  const double reference = oneWriteSeconds(bytes, fs::path(s.home()) / "plain.bin");
  double best = 1e9;
  int serial = 0;
  for (auto _ : state) {
    // A new picture each time, as saves make (replacing one draft over and over measures the removals instead).
    const std::string picture = "Letrova_bench_" + std::to_string(serial++) + ".png";
    const auto start = SteadyClock::now();
    DraftStore::writeDraft(s.editor(), picture);
    best = std::min(best, since(start));
    state.PauseTiming();
    fs::remove_all(DraftStore::folderFor(s.scene(), picture));
    state.ResumeTiming();
  }
  state.counters["writes"] = best / reference;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DraftSave)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
