// Saving a creation document of ten text layers and two stickers (built with the document's value encodings, as
// the writer makes them from a canvas), reported against writing the same bytes with one write() call into a new
// file: the counter "writes" is the ratio. The save builds the text, writes it beside the file, flushes it to the
// disk and renames it over the file (so a crash never leaves half a document); the reference only writes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchReference.h"
#include "document/DocumentWriter.h"
#include "document/ValueText.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

ItemDatabase tenLayers() {
  ItemEntry page;
  page.bgImage = "bg_dots.png";
  page.bgColor = "";
  page.frameImg = "frame_gold.png";
  for (int i = 0; i < 2; ++i) {
    StickersDetails s;
    s.StickerUrl = "sticker_" + std::to_string(i) + ".png";
    s.stickerPosX = numberText(-120.5f + i);
    s.stickerPosY = numberText(40.0f * i);
    s.stickerWidth = numberText(150);
    s.stickerHeight = numberText(90);
    s.indexNo = 1;
    page.stickerDetails.push_back(s);
  }
  for (int i = 0; i < 10; ++i) {
    TextDetails t;
    t.maskImg = "";
    t.fontName = "lobster.otf";
    t.isEnableShadow = numberText(0.6f);
    t.shaderColor1 = "138808";
    t.shaderColor2 = "FFFFFF";
    t.shaderColor3 = "FF9933";
    t.shadowGap = numberText(-260);
    t.shadowOpacity = numberText(0.6f);
    t.text = "<color=#138808>L</color><color=#FFFFFF>a</color><color=#FF9933>y</color>er " + std::to_string(i);
    t.textSize = integerText(140);
    t.colorStyle = 3;
    t.direction = "none";
    t.textHeight = numberText(260);
    t.textOpacity = numberText(1);
    t.textRotateX = numberText(normalisedAngle(30));
    t.textRotateY = numberText(normalisedAngle(45));
    t.textPosX = numberText(12.5f * i);
    t.textPosY = numberText(-95.0f * i);
    t.scale = numberText(1.2f);
    t.textWidth = numberText(760);
    t.indexNo = 1;
    page.textNameDetails.push_back(t);
  }
  ItemDatabase document;
  document.list.push_back(page);
  return document;
}

fs::path benchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "letrova-save-bench-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

BENCHMARK(BenchReference::runFrameCopy)->Name("BM_FrameCopy")->Unit(benchmark::kMicrosecond);

// The reference: the document's bytes in one write() to a new file.
double oneWriteSeconds(const std::string& bytes) {
  const fs::path file = benchFolder() / "plain.xml";
  constexpr int kRounds = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_SaveTenLayerDocument(benchmark::State& state) {
  const ItemDatabase document = tenLayers();
  const std::string bytes = writeItemDatabaseXml(document);
  const double reference = oneWriteSeconds(bytes);
  const fs::path file = benchFolder() / "item_data.xml";
  const BenchReference ratio;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) saveItemDatabase(document, file);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ratio.report(state);
  state.counters["writes"] = seconds / static_cast<double>(state.iterations()) / reference;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveTenLayerDocument)->Unit(benchmark::kMicrosecond);

// The text alone, no file: what the writer itself costs.
void BM_WriteTenLayerText(benchmark::State& state) {
  const ItemDatabase document = tenLayers();
  const double reference = oneWriteSeconds(writeItemDatabaseXml(document));
  const BenchReference ratio;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(writeItemDatabaseXml(document));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ratio.report(state);
  state.counters["writes"] = seconds / static_cast<double>(state.iterations()) / reference;
}
BENCHMARK(BM_WriteTenLayerText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(letrova::benchFolder());
  return 0;
}
