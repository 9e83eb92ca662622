// Saving a transparent 1080 x 1920 capture as PNG, against libpng at its default settings on the same picture,
// measured in the same run. Each case reports
//   speed_x: how many times faster than the libpng reference (its time divided by the case's);
//   size_pct: the file's size as a percentage of libpng's file.
// The picture is what a capture of name art looks like: antialiased text with soft shadows over transparency, a
// half-transparent band, and a photo-like picture, rendered over black and over white and combined
// (alphaFromBackdrops), as the save does.
//
// Cases: the encoder alone (one thread, all threads), the combine alone (the same), the save (combine and encode on
// all threads, write the file) against the same save through libpng (one thread, as libpng works), and the former
// encoder (libspng) for comparison. threads:0 means as many as the machine has, at most 8.

#include "bench/gfx/LibpngReference.h"
#include "platform/gfx/AlphaFromBackdrops.h"
#include "platform/gfx/FontCache.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/gfx/TextLayout.h"

#include <benchmark/benchmark.h>
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace letrova::gfx {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

using Bytes = std::vector<std::uint8_t>;

// A photo-like picture: smooth colour fields and shading with a little sensor noise.
TexturePtr photo(int width, int height) {
  auto texture = Texture::create(width, height, "photo");
  auto pixels = texture->mutablePixels();
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 3.0f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(width);
      const float v = static_cast<float>(y) / static_cast<float>(height);
      const float sky = 0.5f + 0.5f * std::sin(3.1f * u + 1.7f * v);
      const float hill = v > 0.55f + 0.1f * std::sin(9.0f * u) ? 1.0f : 0.0f;
      const float shade = 0.6f + 0.4f * std::cos(5.0f * u * v + 0.5f);
      const float r = (1 - hill) * (90 + 80 * sky) + hill * (60 + 70 * shade);
      const float g = (1 - hill) * (140 + 70 * sky) + hill * (110 + 90 * shade);
      const float b = (1 - hill) * (200 + 50 * sky) + hill * (40 + 40 * shade);
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
      pixels[at] = static_cast<std::uint8_t>(std::clamp(r + noise(random), 0.0f, 255.0f));
      pixels[at + 1] = static_cast<std::uint8_t>(std::clamp(g + noise(random), 0.0f, 255.0f));
      pixels[at + 2] = static_cast<std::uint8_t>(std::clamp(b + noise(random), 0.0f, 255.0f));
      pixels[at + 3] = 255;
    }
  }
  return texture;
}

void drawScene(Painter& painter, Color backdrop) {
  painter.clear(backdrop);
  static const TexturePtr picture = photo(760, 560);
  const Affine2D tilted = Affine2D::translation({540, 560}) * Affine2D::rotation(-6.0);
  painter.drawTexture(*picture, {-380, -280, 760, 560}, tilted);
  painter.fillRect({0, 1500, kWidth, 90}, Affine2D::identity(), {1.0f, 0.4f, 0.6f, 0.45f});

  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  struct Line {
    const char* text;
    float size;
    Color color;
    float y;
    double angle;
  };
  const Line lines[] = {
      {"Happy Birthday", 130, {0.95f, 0.3f, 0.2f, 1}, 1700, 0},
      {"Alexandra", 190, {0.2f, 0.45f, 0.95f, 1}, 1320, 8},
      {"with love from all of us", 64, {0.1f, 0.1f, 0.1f, 1}, 1110, 0},
      {"2026", 150, {0.95f, 0.75f, 0.1f, 0.85f}, 180, -4},
  };
  DropShadow shadow;
  shadow.offsetX = 6;
  shadow.offsetY = -6;
  for (const Line& line : lines) {
    settings.fontSize = line.size;
    settings.color = line.color;
    const TextGeometry text = TextLayout::build(line.text, settings, {-520, -150, 1040, 300});
    painter.drawText(text, Affine2D::translation({540, line.y}) * Affine2D::rotation(line.angle), &shadow);
  }
}

struct Renders {
  TexturePtr onBlack;
  TexturePtr onWhite;
};

const Renders& renders() {
  static const Renders pair = [] {
    Painter painter(kWidth, kHeight);
    drawScene(painter, Color::black());
    TexturePtr black = painter.toTexture("black");
    drawScene(painter, Color::white());
    return Renders{black, painter.toTexture("white")};
  }();
  return pair;
}

const Texture& capture() {
  static const TexturePtr picture = alphaFromBackdrops(*renders().onBlack, *renders().onWhite, "capture");
  return *picture;
}

Bytes encodeSpng(const Texture& picture) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(picture.width());
  ihdr.height = static_cast<std::uint32_t>(picture.height());
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  spng_encode_image(ctx, picture.pixels().data(), picture.pixels().size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t length = 0;
  int error = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
  Bytes out(buffer, buffer + length);
  std::free(buffer);
  spng_ctx_free(ctx);
  return out;
}

// Writes the file under a new name each time, as the gallery does (it never replaces a picture), and removes it
// again: replacing one file over and over would measure the file system's flush of replaced files instead.
void writeFile(const Bytes& bytes) {
  static int serial = 0;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("letrova-png-bench-" + std::to_string(serial++) + ".png");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      throw std::runtime_error("cannot write " + path.string());
    }
  }
  std::filesystem::remove(path);
}

// The save through an encoder: combine the two renders (on all threads when `threads` is 0), encode, write.
Bytes save(const std::function<Bytes(const Texture&)>& encode, int threads) {
  const TexturePtr picture = alphaFromBackdrops(*renders().onBlack, *renders().onWhite, "capture", threads);
  Bytes png = encode(*picture);
  writeFile(png);
  return png;
}

struct Reference {
  double seconds;
  std::size_t bytes;
};

// The best of a few rounds of a piece of work, and the size of what it made.
Reference measure(const std::function<Bytes()>& work, int rounds) {
  Reference best{1e9, 0};
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const Bytes out = work();
    best.seconds =
        std::min(best.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    best.bytes = out.size();
  }
  return best;
}

const Reference& libpngEncode() {
  static const Reference reference = measure([] { return encodeLibpng(capture()); }, 5);
  return reference;
}

const Reference& libpngSave() {
  static const Reference reference = measure([] { return save(encodeLibpng, 1); }, 5);
  return reference;
}

void report(benchmark::State& state, const Reference& reference, std::chrono::steady_clock::time_point start,
            std::size_t bytes) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["speed_x"] = reference.seconds / seconds;
  state.counters["size_pct"] = 100.0 * static_cast<double>(bytes) / static_cast<double>(reference.bytes);
}

void runEncode(benchmark::State& state, const std::function<Bytes(const Texture&)>& encode) {
  const Reference& reference = libpngEncode();
  const Texture& picture = capture();
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const Bytes png = encode(picture);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  report(state, reference, start, bytes);
}

Bytes encodeOurs(const Texture& picture, int threads) {
  PngEncodeOptions options;
  options.threads = threads;
  return PngEncoder::encode(picture.width(), picture.height(), picture.pixels(), picture.name(), options);
}

void BM_EncodeLibpng(benchmark::State& state) { runEncode(state, encodeLibpng); }
BENCHMARK(BM_EncodeLibpng)->Unit(benchmark::kMillisecond);

void BM_EncodeSpng(benchmark::State& state) { runEncode(state, encodeSpng); }
BENCHMARK(BM_EncodeSpng)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  runEncode(state, [threads](const Texture& picture) { return encodeOurs(picture, threads); });
}
BENCHMARK(BM_Encode)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The combine step alone, against libpng's encode (what share of a save it takes).
void BM_Combine(benchmark::State& state) {
  const Reference& reference = libpngEncode();
  const int threads = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> out(renders().onBlack->pixels().size());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    alphaFromBackdrops(renders().onBlack->pixels(), renders().onWhite->pixels(), out, threads);
    benchmark::DoNotOptimize(out.data());
  }
  report(state, reference, start, reference.bytes);
}
BENCHMARK(BM_Combine)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save as the capture does it, against the same save through libpng.
void BM_Save(benchmark::State& state) {
  const Reference& reference = libpngSave();
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bytes = save([](const Texture& picture) { return encodeOurs(picture, 0); }, 0).size();
  }
  report(state, reference, start, bytes);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace letrova::gfx

BENCHMARK_MAIN();
