// Laying out and drawing a name in several scripts against a Latin name of the same length: "Mia สมชาย 王芳" (twelve
// letters: Latin in the text's font, Thai and Chinese from two fallback fonts found through fontconfig) and
// "Alexandrinas" (twelve Latin letters in one font). Each is laid out from scratch and drawn every iteration, after a
// first use that finds and loads the fallback fonts. Reported as "copies" (time over one full-frame memory copy), and
// the mixed name's time over the Latin one's in the same loop as "ratio".

#include <benchmark/benchmark.h>

#include "bench/BenchReference.h"
#include "platform/gfx/FontCache.h"
#include "platform/gfx/FontFallback.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"

#include <stdexcept>

namespace letrova {
namespace {

constexpr const char* kLatin = "Alexandrinas";
constexpr const char* kMixed = "Mia \u0E2A\u0E21\u0E0A\u0E32\u0E22 \u738B\u82B3";

struct NameDrawing {
  NameDrawing() : painter(640, 140) {
    settings.font = gfx::FontCache::shared().defaultFont();
    settings.fontSize = 72.0f;
    settings.fallback = std::make_shared<gfx::FontFallback>();
    settings.color = {0.85f, 0.1f, 0.4f, 1.0f};
    shadow.enabled = true;
    // First use: the fallback fonts are found and loaded, the glyph images made.
    for (const char* name : {kLatin, kMixed}) draw(name);
    if (settings.fallback->familiesUsed().size() != 2) {
      throw std::runtime_error("the mixed name needs two fallback fonts (fonts-noto-core and fonts-noto-cjk)");
    }
  }
  void draw(const char* name) {
    painter.clear(Color::white());
    const gfx::TextGeometry text = gfx::TextLayout::build(name, settings, {-310.0f, -60.0f, 620.0f, 120.0f});
    painter.drawText(text, Affine2D::translation({320.0f, 70.0f}), &shadow);
    benchmark::DoNotOptimize(text.quadCount());
  }

  gfx::Painter painter;
  gfx::TextSettings settings;
  gfx::DropShadow shadow;
};

void drawName(benchmark::State& state, const char* name) {
  NameDrawing drawing;
  const BenchReference reference;
  for (auto _ : state) drawing.draw(name);
  reference.report(state);
}

void BM_LatinNameInOneFont(benchmark::State& state) { drawName(state, kLatin); }
void BM_MixedNameWithTwoFallbackFonts(benchmark::State& state) { drawName(state, kMixed); }

// Both names in turn, each timed on its own: their ratio in one run.
void BM_MixedOverLatin(benchmark::State& state) {
  NameDrawing drawing;
  double latin = 0.0;
  double mixed = 0.0;
  for (auto _ : state) {
    const double start = BenchReference::threadSeconds();
    drawing.draw(kLatin);
    const double middle = BenchReference::threadSeconds();
    drawing.draw(kMixed);
    latin += middle - start;
    mixed += BenchReference::threadSeconds() - middle;
  }
  state.counters["ratio"] = latin > 0.0 ? mixed / latin : 0.0;
}

BENCHMARK(BM_LatinNameInOneFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedNameWithTwoFallbackFonts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedOverLatin)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace letrova

BENCHMARK_MAIN();
