// Painter costs on a 1080 x 1920 screen image, each reported as "copies": its time per frame divided by the time
// of one full-frame memory copy measured in the same run, since absolute times vary between machines.

#include "bench/BenchReference.h"
#include "platform/gfx/FontCache.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace letrova::gfx {
namespace {

constexpr int kWidth = BenchReference::kFrameWidth;
constexpr int kHeight = BenchReference::kFrameHeight;

std::shared_ptr<Texture> picture(int width, int height) {
  auto texture = Texture::create(width, height, "bench");
  auto pixels = texture->mutablePixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<std::uint8_t>(i * 7);
    pixels[i + 1] = static_cast<std::uint8_t>(i * 3);
    pixels[i + 2] = 90;
    pixels[i + 3] = 200;
  }
  return texture;
}

BENCHMARK(BenchReference::runFrameCopy)->Name("BM_FrameCopy")->Unit(benchmark::kMillisecond);

// A full-screen background picture, axis-aligned, blended over the frame.
void BM_FullFrameTexture(benchmark::State& state) {
  Painter painter(kWidth, kHeight);
  auto background = picture(kWidth, kHeight);
  const BenchReference ratio;
  for (auto _ : state) {
    painter.drawTexture(*background, {0.0f, 0.0f, kWidth, kHeight}, Affine2D::identity());
    benchmark::DoNotOptimize(painter.premultipliedData());
  }
  ratio.report(state);
}
BENCHMARK(BM_FullFrameTexture)->Unit(benchmark::kMillisecond);

// A 600-pixel sticker turned by 20 degrees.
void BM_RotatedSticker(benchmark::State& state) {
  Painter painter(kWidth, kHeight);
  auto sticker = picture(600, 600);
  const Affine2D at = Affine2D::translation({540, 960}) * Affine2D::rotation(20.0);
  const BenchReference ratio;
  for (auto _ : state) {
    painter.drawTexture(*sticker, {-300.0f, -300.0f, 600.0f, 600.0f}, at);
    benchmark::DoNotOptimize(painter.premultipliedData());
  }
  ratio.report(state);
}
BENCHMARK(BM_RotatedSticker)->Unit(benchmark::kMillisecond);

// A text layer of 24 characters at 120 units, its shadow, under a soft mask as large as the layer.
void BM_MaskedTextLayer(benchmark::State& state) {
  Painter painter(kWidth, kHeight);
  auto pattern = picture(512, 512);
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = 120.0f;
  const Rect rect{-500.0f, -150.0f, 1000.0f, 300.0f};
  const TextGeometry text = TextLayout::build("Name art\nfor everyone", settings, rect);
  const Affine2D at = Affine2D::translation({540, 960});
  const DropShadow shadow;
  const BenchReference ratio;
  for (auto _ : state) {
    painter.drawText(text, at, &shadow);
    painter.beginMask(Painter::bounds(text, at));
    painter.drawText(text, at);
    painter.beginMaskedContent();
    painter.drawTexture(*pattern, rect, at);
    painter.endMask();
    benchmark::DoNotOptimize(painter.premultipliedData());
  }
  ratio.report(state);
}
BENCHMARK(BM_MaskedTextLayer)->Unit(benchmark::kMillisecond);

// Laying the same text out again (what a text change costs before drawing).
void BM_TextLayout(benchmark::State& state) {
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = 120.0f;
  const BenchReference ratio;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        TextLayout::build("Name art\nfor everyone", settings, {-500.0f, -150.0f, 1000.0f, 300.0f}));
  }
  ratio.report(state);
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova::gfx

BENCHMARK_MAIN();
