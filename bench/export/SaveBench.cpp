// Saving the editor's canvas as the save command does it, on the real app and screens with the canvas filling the
// 1080 x 1920 screen, against libpng at its default settings writing the same picture, measured in the same run.
// Each case reports
//   speed_x: how many times faster than the reference (libpng's encode and write of the picture, one thread);
//   size_pct: the file's size as a percentage of libpng's file; bytes: the file's size.
// The canvas: ten drop-shadowed text layers over transparency (some tilted), a photo-like sticker and a
// half-transparent band.
//
// Cases: the save (the capture camera's render over transparency, the PNG encoded straight from the capture screen
// and the write of a new file), the render alone (read back as a texture), the two renders on black and white with
// their combine (the way saves drew before; still the road for a drawing whose look depends on its backdrop), the
// encode alone of the picture at each compression level (level 0: the encoder's own choice per strip) on one thread
// and on as many as this process may use, and the whole road of a save to the album (the save, the album's durable
// copy, the creations list's item, the private copy deleted).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/AppAssembly.h"
#include "bench/gfx/LibpngReference.h"
#include "canvas/LayerOperations.h"
#include "hub/layerCreator.h"
#include "export/CaptureControl.h"
#include "export/zzTransparencyCapture.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureScreen.h"
#include "platform/render/TransparentCapture.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "shell/Const.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A photo-like picture: smooth colour fields and shading with a little noise.
gfx::TexturePtr photo(int width, int height) {
  auto texture = gfx::Texture::create(width, height, "photo");
  auto pixels = texture->mutablePixels();
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 3.0f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(width);
      const float v = static_cast<float>(y) / static_cast<float>(height);
      const float sky = 0.5f + 0.5f * std::sin(3.1f * u + 1.7f * v);
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
      pixels[at] = static_cast<std::uint8_t>(std::clamp(90 + 80 * sky + noise(random), 0.0f, 255.0f));
      pixels[at + 1] = static_cast<std::uint8_t>(std::clamp(140 + 70 * sky + noise(random), 0.0f, 255.0f));
      pixels[at + 2] = static_cast<std::uint8_t>(std::clamp(200 + 50 * v + noise(random), 0.0f, 255.0f));
      pixels[at + 3] = 255;
    }
  }
  texture->markChanged();
  return texture;
}

gfx::TexturePtr band(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 250;
    rgba[i + 1] = 190;
    rgba[i + 2] = 60;
    rgba[i + 3] = 128;
  }
  return gfx::Texture::fromPixels(width, height, std::move(rgba), "band");
}

// The app in a temporary home with the canvas filling the screen and the creation on it.
class SaveScene {
 public:
  SaveScene() {
    std::string pattern = (fs::temp_directory_path() / "letrova-save-bench-XXXXXX").string();
    m_home = ::mkdtemp(pattern.data());
    ::setenv("HOME", m_home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ConstOverrides offline;
    offline.serverUrl = offline.fontServerUrl = offline.adsServerUrl = "http://127.0.0.1:1/";
    Const::configure(offline);
    m_app = std::make_unique<AppAssembly>(Vec2{1080, 1920}, AppAssembly::Devices::Scripted);
    m_app->app().log().setSink([](LogLevel, std::string_view) {});
    m_app->loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    step();

    layerCreator& editor = *layerCreator::_instance(m_app->app().scene());
    editor.mainScreenCanvas->setActive(false);
    editor.EditingScreen->setActive(true);
    Node& canvas = *editor.CaptureObject;
    canvas.setActive(true);
    canvas.setAnchorMin({0, 0});
    canvas.setAnchorMax({1, 1});
    canvas.setSizeDelta({0, 0});

    LayerOperations& layers = editor.part<LayerOperations>();
    layers.setFrameImageFromTexture(photo(600, 420), false, -150, -520, 420, 600, 1);
    layers.setFrameImageFromTexture(band(1080, 220), false, 0, 300, 220, 1080, 1);
    const char* names[] = {"Sophia", "Liam", "Olivia", "Noah", "Emma", "Mateo", "Ava", "Lucas", "Mia", "Elias"};
    for (int i = 0; i < 10; ++i) {
      Node& layer = layers.setTamplateName(names[i]);
      layer.setAnchoredPosition({static_cast<float>((i % 2) * 300 - 150), static_cast<float>(780 - i * 170)});
      if (i % 3 == 0) layer.setLocalEulerAngles({0, 0, static_cast<float>(i * 4 - 12)});
    }
    editor.part<CaptureControl>().saveWatermark(true);  // no handles in the picture
    step();
  }
  ~SaveScene() {
    m_app.reset();
    std::error_code error;
    fs::remove_all(m_home, error);
  }

  void step() { m_app->app().step(1.0 / 60.0); }
  Scene& editorScene() { return m_app->app().scene(); }

  // The picture of the whole screen as the save captures it (capture camera on, the canvas drawn by it).
  gfx::TexturePtr capture(bool overBlackAndWhite = false) {
    gfx::TexturePtr picture;
    withCaptureCamera([&](Camera& camera, const gfx::PixelRect& rect) {
      picture = overBlackAndWhite ? captureOverBlackAndWhite(camera, rect, 0) : captureTransparent(camera, rect);
    });
    return picture;
  }
  // The same picture as the save's PNG file, encoded from the capture screen.
  Bytes capturePng() {
    Bytes png;
    withCaptureCamera([&](Camera& camera, const gfx::PixelRect& rect) { png = captureTransparentPng(camera, rect); });
    return png;
  }

  void withCaptureCamera(const std::function<void(Camera&, const gfx::PixelRect&)>& draw) {
    layerCreator& editor = *layerCreator::_instance(m_app->app().scene());
    Camera& camera = *editor.camera;
    camera.node().setActive(true);
    editor.captureObject->camera = &camera;
    {
      CaptureScreen screen(m_app->renderer(), 1.0f);
      draw(camera, {0, 0, 1080, 1920});
    }
    camera.node().setActive(false);
    editor.captureObject->camera = Camera::main(m_app->app().scene());
  }

  // A new file name each time, as saves get (a file replaced over and over measures the file system instead).
  std::string newFile() { return m_home + "/Letrova_bench_" + std::to_string(m_serial++) + ".png"; }

 private:
  std::string m_home;
  std::unique_ptr<AppAssembly> m_app;
  int m_serial = 0;
};

SaveScene& scene() {
  static SaveScene s;
  return s;
}

struct Reference {
  double seconds = 1e9;
  std::size_t bytes = 0;
};

// libpng's encode and write of the captured picture, the best of five.
const Reference& libpngSave() {
  static const Reference reference = [] {
    const gfx::TexturePtr picture = scene().capture();
    Reference best;
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      const Bytes png = gfx::encodeLibpng(*picture);
      const std::string file = scene().newFile();
      writeWholeFile(file, png);
      best.seconds =
          std::min(best.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      best.bytes = png.size();
      fs::remove(file);
    }
    return best;
  }();
  return reference;
}

void report(benchmark::State& state, std::chrono::steady_clock::time_point start, std::size_t bytes) {
  const Reference& reference = libpngSave();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["speed_x"] = reference.seconds / seconds;
  if (bytes > 0) {
    state.counters["size_pct"] = 100.0 * static_cast<double>(bytes) / static_cast<double>(reference.bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
  }
}

// The save: the render, the encode and the write of a new file.
void BM_Save(benchmark::State& state) {
  libpngSave();
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const Bytes png = scene().capturePng();
    const std::string file = scene().newFile();
    writeWholeFile(file, png);
    bytes = png.size();
    state.PauseTiming();
    fs::remove(file);
    state.ResumeTiming();
  }
  report(state, start, bytes);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

// The capture camera's render alone: the share of a save that drawing takes.
void BM_Render(benchmark::State& state) {
  libpngSave();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(scene().capture());
  report(state, start, 0);
}
BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two renders on black and white and their combine, against which the single render is measured.
void BM_RendersOverBlackAndWhite(benchmark::State& state) {
  libpngSave();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(scene().capture(true));
  report(state, start, 0);
}
BENCHMARK(BM_RendersOverBlackAndWhite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encode alone of the captured picture at a compression level and thread count (0: as many as this process
// may use).
void BM_EncodeLevel(benchmark::State& state) {
  libpngSave();
  static const gfx::TexturePtr picture = scene().capture();
  gfx::PngEncodeOptions options;
  options.level = static_cast<int>(state.range(0));
  options.threads = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const Bytes png = gfx::PngEncoder::encode(picture->width(), picture->height(), picture->pixels(), "bench", options);
    bytes = png.size();
  }
  report(state, start, bytes);
}
BENCHMARK(BM_EncodeLevel)
    ->ArgNames({"level", "threads"})
    ->ArgsProduct({{0, 1, 2, 5, 6}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole road the user waits for after "Yes": the save into the private folder, the album's durable copy, the
// creations list's item (decoded and shrunk) and the private copy deleted.
void BM_SaveToAlbum(benchmark::State& state) {
  libpngSave();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    zzTransparencyCapture::captureScreenshot(scene().editorScene(), scene().newFile(), scene().capturePng());
  }
  report(state, start, 0);
}
BENCHMARK(BM_SaveToAlbum)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace letrova

BENCHMARK_MAIN();
