// Renderer costs on a 1080 x 1920 screen, each reported as "copies": the time per frame divided by the time of one
// full-frame memory copy measured in the same run, since absolute times vary between machines. The scene is an
// editing canvas as the app builds it: a background picture, a frame, text layers whose text stacks carry a soft
// mask (the block opacity) with drop-shadowed text, one layer filled with a pattern through its text, one tilted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchReference.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewAssets.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {
namespace {

constexpr int kWidth = BenchReference::kFrameWidth;
constexpr int kHeight = BenchReference::kFrameHeight;

gfx::TexturePtr picture(int width, int height, std::uint8_t alpha) {
  auto texture = gfx::Texture::create(width, height, "bench");
  auto pixels = texture->mutablePixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<std::uint8_t>(i * 7);
    pixels[i + 1] = static_cast<std::uint8_t>(i * 3);
    pixels[i + 2] = 90;
    pixels[i + 3] = alpha;
  }
  return texture;
}

std::string textLayer(int index, const std::string& extra) {
  const int y = -700 + index * 260;
  return "<node name='layer" + std::to_string(index) + "' anchoredPosition='0," + std::to_string(y) +
         "' sizeDelta='900,220'" + extra +
         "><node name='stack' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><SoftMask alpha='" +
         (index % 2 ? "1" : "0.8") +
         "'/><node name='text' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'>"
         "<TextView text='Layer number " +
         std::to_string(index) +
         "' fontSize='110' fontStyle='1'/><GradientEffect/><DropShadowEffect offset='5,-5'/></node></node></node>";
}

// The editing canvas at the reference size, drawn by a main camera.
struct EditorScene {
  EditorScene() : scene(registry, log, {float(kWidth), float(kHeight)}, 1.0f), renderer(scene, kWidth, kHeight) {
    registerViewComponents(registry);
    registerRenderComponents(registry);
    const auto background = picture(1024, 1024, 255);
    const auto frame = picture(512, 512, 120);
    const auto pattern = picture(256, 256, 255);
    ViewAssets::setTextureResolver(registry, [=](std::string_view name) -> gfx::TexturePtr {
      if (name == "background.png") return background;
      if (name == "frame.png") return frame;
      if (name == "pattern.png") return pattern;
      return nullptr;
    });
    std::string layers;
    for (int i = 0; i < 5; ++i) layers += textLayer(i, i == 3 ? " localEulerAngles='25,35,8'" : "");
    const std::string xml =
        "<screen><node name='Main Camera'><Camera isMain='true'/></node>"
        "<node name='Canvas' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><UiRoot/>"
        "<node name='bg' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><ImageView texture='background.png'/></node>" +
        layers +
        "<node name='patterned' anchoredPosition='0,700' sizeDelta='900,300'>"
        "<TextView text='Pattern' fontSize='200' fontStyle='1' color='#FFFFFF00'/><SoftMask/>"
        "<node name='fill' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><ImageView texture='pattern.png'/></node>"
        "</node>"
        "<node name='frame' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><ImageView texture='frame.png'/></node>"
        "</node></screen>";
    ScreenLoader(scene, ".").loadText(xml, scene.root());
    renderer.layout();
    renderer.renderFrame();
  }

  ComponentRegistry registry;
  Log log;
  Scene scene;
  Renderer renderer;
};

BENCHMARK(BenchReference::runFrameCopy)->Name("BM_FrameCopy")->Unit(benchmark::kMillisecond);

// A frame of the unchanged canvas: layout finds nothing to do and nothing is drawn (the frame is skipped).
void BM_EditorFrame(benchmark::State& state) {
  EditorScene editor;
  const BenchReference ratio;
  for (auto _ : state) {
    editor.renderer.layout();
    editor.renderer.renderFrame();
  }
  ratio.report(state);
}
BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMillisecond);

// A frame whose camera background changes: the whole screen is drawn again, from what was kept (the layers'
// rasters, the text coverages, the pictures at their drawn sizes).
void BM_EditorFrameAllRedrawnFromKept(benchmark::State& state) {
  EditorScene editor;
  Camera& camera = *editor.scene.find("Main Camera")->getComponent<Camera>();
  int frame = 0;
  const BenchReference ratio;
  for (auto _ : state) {
    camera.setBackgroundColor(++frame % 2 ? Color::white() : Color::black());
    editor.renderer.layout();
    editor.renderer.renderFrame();
  }
  ratio.report(state);
}
BENCHMARK(BM_EditorFrameAllRedrawnFromKept)->Unit(benchmark::kMillisecond);

// A frame drawn from scratch, nothing kept from the one before.
void BM_EditorFrameFromScratch(benchmark::State& state) {
  EditorScene editor;
  const BenchReference ratio;
  for (auto _ : state) {
    editor.renderer.dropCaches();
    editor.renderer.layout();
    editor.renderer.renderFrame();
  }
  ratio.report(state);
}
BENCHMARK(BM_EditorFrameFromScratch)->Unit(benchmark::kMillisecond);

// The world transform of a node 24 levels deep, read eight times a frame (a frame walks the tree about that often)
// after a node near the top moved.
void BM_WorldTransformOfADeepNode(benchmark::State& state) {
  ComponentRegistry registry;
  Log log;
  Scene scene(registry, log, {float(kWidth), float(kHeight)}, 1.0f);
  Node* leaf = &scene.root().createChild("top");
  Node& top = *leaf;
  for (int depth = 1; depth < 24; ++depth) {
    leaf = &leaf->createChild("level" + std::to_string(depth));
    leaf->setAnchoredPosition({1.0f, 2.0f});
    leaf->setLocalEulerAngles({0.0f, 0.0f, 1.0f});
  }
  float x = 0.0f;
  const BenchReference ratio;
  for (auto _ : state) {
    top.setAnchoredPosition({x += 1.0f, 0.0f});
    for (int read = 0; read < 8; ++read) benchmark::DoNotOptimize(leaf->worldTransform());
  }
  ratio.report(state);
}
BENCHMARK(BM_WorldTransformOfADeepNode)->Unit(benchmark::kMicrosecond);

// A frame in which the user types into one layer: that text is laid out again.
void BM_EditorFrameWhileTyping(benchmark::State& state) {
  EditorScene editor;
  TextView& text = *editor.scene.find("Canvas/layer2/stack/text")->getComponent<TextView>();
  int typed = 0;
  const BenchReference ratio;
  for (auto _ : state) {
    text.setText("Layer typed " + std::to_string(++typed % 1000));
    editor.renderer.layout();
    editor.renderer.renderFrame();
  }
  ratio.report(state);
}
BENCHMARK(BM_EditorFrameWhileTyping)->Unit(benchmark::kMillisecond);

// The save's capture: the canvas drawn on black and on white and both read back.
void BM_CaptureOnBlackAndWhite(benchmark::State& state) {
  EditorScene editor;
  Camera& camera = *editor.scene.find("Main Camera")->getComponent<Camera>();
  const BenchReference ratio;
  for (auto _ : state) {
    camera.setBackgroundColor(Color::black());
    camera.renderNow();
    benchmark::DoNotOptimize(camera.readPixels({0, 0, kWidth, kHeight}));
    camera.setBackgroundColor(Color::white());
    camera.renderNow();
    benchmark::DoNotOptimize(camera.readPixels({0, 0, kWidth, kHeight}));
  }
  ratio.report(state);
}
BENCHMARK(BM_CaptureOnBlackAndWhite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova

BENCHMARK_MAIN();
