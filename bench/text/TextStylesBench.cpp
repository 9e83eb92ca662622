// Frames of the editing screen with ten styled text layers of the real text prototype (screens/main.xml): drop
// shadows, neon glows, a 3D shadow, a pattern fill and an arc, each frame reported as "copies" (the frame's time
// divided by one full-frame memory copy measured in the same run). Two cases: nothing changes, and one layer's arc
// slider is dragged (its angle changes every frame).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/ComponentCatalog.h"
#include "bench/BenchReference.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/StorageLayout.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "shell/Const.h"
#include "text/ArcText.h"

namespace letrova {
namespace {

constexpr int kWidth = BenchReference::kFrameWidth;
constexpr int kHeight = BenchReference::kFrameHeight;

gfx::TexturePtr stripes() {
  auto texture = gfx::Texture::create(256, 256, "pattern");
  auto pixels = texture->mutablePixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const std::size_t x = (i / 4) % 256;
    const std::size_t y = (i / 4) / 256;
    pixels[i] = ((x + y) / 16) % 2 ? 250 : 60;
    pixels[i + 1] = 120;
    pixels[i + 2] = ((x + y) / 16) % 2 ? 40 : 220;
    pixels[i + 3] = 255;
  }
  return texture;
}

void setArc(objectEdit& layer, float degrees) {
  for (const auto* list : {&layer.editText, &layer.editTextForMask}) {
    for (const Ref<TextView>& view : *list) {
      if (auto* arc = view->node().getComponent<ArcText>()) arc->setArcAngle(degrees);
    }
  }
}

// The real screens with ten text layers, styled as the panels would leave them, none selected.
struct StyledCanvas {
  StyledCanvas() : scene(registry, log, {float(kWidth), float(kHeight)}, 1.0f), renderer(scene, kWidth, kHeight) {
    std::string folder = (std::filesystem::temp_directory_path() / "letrova-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    root = folder;
    log.setSink([](LogLevel, std::string_view) {});
    ComponentCatalog::registerAll(registry);
    ScriptedDeviceOptions options;
    options.layout = StorageLayout::under(root, root + "/assets");
    services = makeScriptedServices(std::move(options));
    scene.services().set<DeviceServices>(&services);
    ScreenLoader(scene, std::filesystem::path(LETROVA_SOURCE_DIR) / "screens").loadFile("main.xml", scene.root());
    editor = layerCreator::_instance(scene);
    scene.find("/mainScreenCanvas")->setActive(false);
    editor->EditingScreen->setActive(true);
    editor->CaptureObject->setActive(true);

    const auto pattern = stripes();
    for (int i = 0; i < 10; ++i) {
      Node& layer = editor->part<LayerOperations>().setTamplateName("Layer " + std::to_string(i));
      layer.setAnchoredPosition({(i % 2 ? 200.0f : -200.0f), -450.0f + 100.0f * i});
      layer.setLocalScale({0.55f, 0.55f, 1.0f});
      objectEdit& edit = *layer.getComponent<objectEdit>();
      for (const Ref<TextView>& view : edit.editText) {
        auto* shadow = view->node().getComponent<DropShadowEffect>();
        if (!shadow) continue;
        shadow->setOffset({6.0f, -6.0f});
        if (i % 3 == 1) {  // neon: no offset, a glow
          shadow->setOffset({0.0f, 0.0f});
          shadow->setBlur(8.0f);
          shadow->setColor({0.0f, 0.9f, 1.0f, 1.0f});
        }
      }
      if (i == 4) {  // 3D shadow: copies shown, effects off, a gap
        for (const Ref<SoftMask>& mask : edit.shadowMasks) mask->setAlpha(0.6f);
        for (const Ref<TextView>& view : edit.editText) {
          if (auto* shadow = view->node().getComponent<DropShadowEffect>()) shadow->setEnabled(false);
        }
        edit.verticalLayout->spacing = -272.0f;
      }
      if (i == 6) {  // a pattern through the letters
        for (const Ref<ImageView>& image : edit.maskingImg) {
          image->node().parent()->getComponent<SoftMask>()->setEnabled(true);
          image->node().setActive(true);
          image->setTexture(pattern);
        }
      }
      if (i == 8) setArc(edit, 120.0f);
      if (i == 2) arched = &edit;
    }
    setArc(*arched, 60.0f);
    editor->part<LayerSelection>().deselectAll();
    // The app's layout step stacks each text and its shadow copies; this scene runs no app.
    for (Node* child : editor->videoArea->children()) {
      if (auto* edit = child->getComponent<objectEdit>(); edit && edit->verticalLayout) {
        edit->verticalLayout->applyLayout();
      }
    }
    renderer.layout();
    renderer.renderFrame();
  }
  ~StyledCanvas() {
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  std::string root;
  ComponentRegistry registry;
  Log log;
  DeviceServices services;
  Scene scene;
  Renderer renderer;
  layerCreator* editor = nullptr;
  objectEdit* arched = nullptr;
};

BENCHMARK(BenchReference::runFrameCopy)->Name("BM_FrameCopy")->Unit(benchmark::kMillisecond);

// Nothing changes between frames.
void BM_StyledLayersIdle(benchmark::State& state) {
  StyledCanvas canvas;
  const BenchReference ratio;
  for (auto _ : state) {
    canvas.renderer.layout();
    canvas.renderer.renderFrame();
  }
  ratio.report(state);
}
BENCHMARK(BM_StyledLayersIdle)->Unit(benchmark::kMillisecond);

// One layer's arc slider dragged: its angle moves every frame, so its text is bent again and redrawn.
void BM_StyledLayersArcDragged(benchmark::State& state) {
  StyledCanvas canvas;
  float angle = 60.0f;
  const BenchReference ratio;
  for (auto _ : state) {
    angle = angle >= 180.0f ? 20.0f : angle + 1.0f;
    setArc(*canvas.arched, angle);
    canvas.renderer.layout();
    canvas.renderer.renderFrame();
  }
  ratio.report(state);
}
BENCHMARK(BM_StyledLayersArcDragged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova

BENCHMARK_MAIN();
