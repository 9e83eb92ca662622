// Frames of the real editor on a 1080 x 1920 screen, each reported as "copies": the time of one app frame (input,
// tasks, layout, drawing) divided by the time of one full-frame memory copy measured in the same run.
//
// The editor is the app itself on screens/: a blank creation with a background picture and a frame picture on the
// canvas and ten text layers typed in through the text popup (each one the screen description's textPrototype: a
// text stack of face, glow, mask and two 3D-shadow copies under soft masks). The styled editor gives every layer what
// the style panels give it: a drop shadow, a neon glow (a drop shadow without offset under a glowing copy), the two
// 3D shadow copies shown, a pattern through the mask copy, a tilt, and an arc (the text views' ArcText at 60 degrees).
//
// The many-layer editor is the plain one with two hundred text layers in a grid, as a busy creation grows.
//
// The app's home and data folders go to a fresh temporary folder; the start-up probe finds no content server and the
// app works offline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppAssembly.h"
#include "app/AssemblyDriver.h"
#include "bench/BenchReference.h"
#include "bench/BenchHome.h"
#include "canvas/UndoHistory.h"
#include "gestures/DragNMove.h"
#include "hub/layerCreator.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/driver/Script.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "text/ArcText.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

constexpr int kLayers = 10;
constexpr int kManyLayers = 200;

gfx::TexturePtr picture(int width, int height, std::uint8_t alpha, int seed) {
  auto texture = gfx::Texture::create(width, height, "bench" + std::to_string(seed));
  auto pixels = texture->mutablePixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<std::uint8_t>(i * 7 + seed);
    pixels[i + 1] = static_cast<std::uint8_t>(i * 3);
    pixels[i + 2] = 90;
    pixels[i + 3] = alpha;
  }
  return texture;
}

// The app on the real screens with a blank creation open and `layers` text layers on it.
class Editor {
 public:
  explicit Editor(int layers = kLayers) : m_assembly({1080.0f, 1920.0f}, AppAssembly::Devices::Scripted) {
    m_assembly.loadScreens(fs::path(LETROVA_SOURCE_DIR) / "screens");
    std::string script = "seconds 5.5\ntap /mainScreenCanvas/BlankCreation\n";
    for (int i = 0; i < layers; ++i) {
      script +=
          "tap /EditingScreen/MainTools/AddText\n"
          "tap /EditingScreen/Overlays/editPopup/Card/Input\n"
          "type Layer" +
          std::to_string(i) +
          "\n"
          "tap /EditingScreen/Overlays/editPopup/Card/OK\n"
          "tap /EditingScreen/bottomButtons/Done\n";
    }
    run(script);
    Node& canvas = node("EditingScreen/CaptureObject");
    canvas.find("bgParent")->getComponent<ImageView>()->setTexture(picture(1024, 1024, 255, 1));
    canvas.find("bgParent")->getComponent<ImageView>()->setColor(Color::white());
    canvas.find("frameImg")->getComponent<ImageView>()->setTexture(picture(800, 800, 120, 2));
    canvas.find("frameImg")->getComponent<ImageView>()->setColor(Color::white());
    if (layers <= kLayers) {
      for (int i = 0; i < layers; ++i) layer(i).setAnchoredPosition({(i % 2 ? 120.0f : -120.0f), -420.0f + i * 95.0f});
    } else {
      for (int i = 0; i < layers; ++i) {
        layer(i).setAnchoredPosition({static_cast<float>(i % 10) * 90.0f - 405.0f, static_cast<float>(i / 10) * 80.0f - 760.0f});
      }
    }
    settle();
  }

  // Gives every layer the looks of the style panels.
  void style() {
    for (int i = 0; i < kLayers; ++i) {
      Node& stack = *layer(i).find("TextStack");
      stack.getComponent<VerticalLayoutGroup>()->spacing = -250.0f;
      for (const char* copy : {"Shadow1", "Shadow2"}) stack.find(copy)->getComponent<SoftMask>()->setAlpha(1.0f);
      TextView& glow = *stack.find("Face/GlowText")->getComponent<TextView>();
      glow.setColor(Color{1.0f, 0.25f, 0.5f, 1.0f});
      DropShadowEffect& neon = glow.node().addComponent<DropShadowEffect>();
      neon.setColor(Color{1.0f, 0.4f, 0.7f, 0.8f});
      neon.setOffset({0.0f, 0.0f});
      stack.find("Face/MainText")->getComponent<DropShadowEffect>()->setOffset({6.0f, -6.0f});
      Node& pattern = *stack.find("Face/MainMask/MainPattern");
      pattern.getComponent<ImageView>()->setTexture(m_pattern);
      pattern.setActive(true);
      for (ArcText* arc : stack.getComponentsInChildren<ArcText>(true)) arc->setArcAngle(60.0f);
      layer(i).setLocalEulerAngles({18.0f, 24.0f, 4.0f});
    }
    settle();
  }

  // Types in layers Layer<from> to Layer<from + count - 1>, spread over the canvas.
  void addLayers(int from, int count) {
    std::string script;
    for (int i = from; i < from + count; ++i)
      script += "tap /EditingScreen/MainTools/AddText\ntap /EditingScreen/Overlays/editPopup/Card/Input\ntype Layer" +
                std::to_string(i) + "\ntap /EditingScreen/Overlays/editPopup/Card/OK\ntap /EditingScreen/bottomButtons/Done\n";
    run(script);
    for (int i = from; i < from + count; ++i)
      layer(i).setAnchoredPosition({-390.0f + 130.0f * static_cast<float>(i % 7), -450.0f + 23.0f * static_cast<float>(i)});
    settle();
  }

  Node& layer(int i) { return node("EditingScreen/CaptureObject/videoArea/Layer" + std::to_string(i)); }
  Node& node(const std::string& path) {
    Node* found = m_assembly.app().scene().find(path);
    if (!found) throw std::runtime_error("the editor has no node " + path);
    return *found;
  }
  App& app() { return m_assembly.app(); }
  Renderer& renderer() { return m_assembly.renderer(); }
  // Frames until nothing changes any more.
  void settle() {
    for (int i = 0; i < 10 || app().needsFrame(); ++i) app().step();
  }

 private:
  void run(const std::string& text) {
    std::ostringstream out;
    AssemblyDriver driver(m_assembly, out);
    driver.runner().run(Script::parse(text, "bench", fs::temp_directory_path()));
  }

  AppAssembly m_assembly;
  gfx::TexturePtr m_pattern = picture(256, 256, 255, 3);
};

// One editor for the whole run (the app's hub is one per process): plain first, styled from the first styled
// benchmark on.
Editor& plainEditor() {
  static Editor editor;
  return editor;
}

Editor& styledEditor() {
  static const bool styled = [] {
    plainEditor().style();
    return true;
  }();
  (void)styled;
  return plainEditor();
}

// A second editor with two hundred layers, made when its first benchmark runs.
Editor& manyLayersEditor() {
  static Editor editor(kManyLayers);
  return editor;
}

BENCHMARK(BenchReference::runFrameCopy)->Name("BM_FrameCopy")->Unit(benchmark::kMillisecond);

// Times one app frame per iteration, each after change(n) for n = 1, 2, ..., in full-frame copies.
template <class Change>
void timeFrames(benchmark::State& state, Editor& editor, Change change) {
  const BenchReference ratio;
  int n = 0;
  for (auto _ : state) {
    change(++n);
    editor.app().step();
  }
  ratio.report(state);
}

// A change that moves a layer by step and back again, so that it stays where it is.
auto backAndForth(Node& layer, Vec2 step) {
  return [&layer, step](int n) { layer.setAnchoredPosition(layer.anchoredPosition() + (n % 2 ? step : -step)); };
}

// A frame of the open editor in which nothing changes.
void BM_EditorIdleFrame(benchmark::State& state) {
  Editor& editor = plainEditor();
  editor.settle();
  timeFrames(state, editor, [](int) {});
}
BENCHMARK(BM_EditorIdleFrame)->Unit(benchmark::kMillisecond);

// A frame of a drag: one layer moves by a pixel (back and forth, so that it stays where it is).
void BM_EditorDragFrame(benchmark::State& state) {
  Editor& editor = plainEditor();
  timeFrames(state, editor, backAndForth(editor.layer(4), {1.0f, -1.0f}));
}
BENCHMARK(BM_EditorDragFrame)->Unit(benchmark::kMillisecond);

// The same drag in steps of a third of a pixel, round three places: each is a fraction of a pixel off the last two
// (the renderer keeps a layer's raster for those), so the layer is drawn again each frame.
void BM_EditorDragFrameBetweenPixels(benchmark::State& state) {
  Editor& editor = plainEditor();
  Node& layer = editor.layer(4);
  const Vec2 start = layer.anchoredPosition();
  timeFrames(state, editor, [&layer, start](int n) {
    layer.setAnchoredPosition(start + Vec2{static_cast<float>(n % 3) / 3.0f, 0.0f});
  });
  layer.setAnchoredPosition(start);
  editor.settle();
}
BENCHMARK(BM_EditorDragFrameBetweenPixels)->Unit(benchmark::kMillisecond);

// A frame in which one layer's text changes (typing).
void BM_EditorTypingFrame(benchmark::State& state) {
  Editor& editor = plainEditor();
  TextView& text = *editor.layer(4).find("TextStack/Face/MainText")->getComponent<TextView>();
  const std::string typedIn = text.text();
  timeFrames(state, editor, [&text](int n) { text.setText("Layer typed " + std::to_string(n % 100)); });
  // The benchmarks after this one see the editor as it was typed in.
  text.setText(typedIn);
  editor.settle();
}
BENCHMARK(BM_EditorTypingFrame)->Unit(benchmark::kMillisecond);

// Two hundred layers, nothing changing: what an idle frame costs as a creation grows.
void BM_ManyLayersIdleFrame(benchmark::State& state) {
  Editor& editor = manyLayersEditor();
  editor.settle();
  timeFrames(state, editor, [](int) {});
}
BENCHMARK(BM_ManyLayersIdleFrame)->Unit(benchmark::kMillisecond);

// Two hundred layers, one of them dragged by whole pixels.
void BM_ManyLayersDragFrame(benchmark::State& state) {
  Editor& editor = manyLayersEditor();
  timeFrames(state, editor, backAndForth(editor.layer(105), {1.0f, -1.0f}));
}
BENCHMARK(BM_ManyLayersDragFrame)->Unit(benchmark::kMillisecond);

// The styled editor, nothing changing.
void BM_StyledIdleFrame(benchmark::State& state) {
  Editor& editor = styledEditor();
  editor.settle();
  timeFrames(state, editor, [](int) {});
}
BENCHMARK(BM_StyledIdleFrame)->Unit(benchmark::kMillisecond);

// The sliders below move by small steps that never repeat, as a dragged slider does: nothing drawn for an earlier
// value can be reused.

// The styled editor with one layer's shadow offset changing each frame (its slider dragged).
void BM_StyledShadowSliderFrame(benchmark::State& state) {
  Editor& editor = styledEditor();
  DropShadowEffect& shadow = *editor.layer(4).find("TextStack/Face/MainText")->getComponent<DropShadowEffect>();
  timeFrames(state, editor, [&shadow](int n) {
    const float offset = 4.0f + 0.01f * static_cast<float>(n % 1000);
    shadow.setOffset({offset, -offset});
  });
}
BENCHMARK(BM_StyledShadowSliderFrame)->Unit(benchmark::kMillisecond);

// The styled editor with one layer's arc changing each frame.
void BM_StyledArcSliderFrame(benchmark::State& state) {
  Editor& editor = styledEditor();
  const std::vector<ArcText*> arcs = editor.layer(4).find("TextStack")->getComponentsInChildren<ArcText>(true);
  timeFrames(state, editor, [&arcs](int n) {
    for (ArcText* arc : arcs) arc->setArcAngle(60.0f + 0.01f * static_cast<float>(n % 2000));
  });
}
BENCHMARK(BM_StyledArcSliderFrame)->Unit(benchmark::kMillisecond);

// The styled editor with one layer's tilt changing each frame (the 3D panel's slider).
void BM_StyledTiltSliderFrame(benchmark::State& state) {
  Editor& editor = styledEditor();
  Node& tilted = editor.layer(4);
  timeFrames(state, editor, [&tilted](int n) {
    tilted.setLocalEulerAngles({18.0f, 14.0f + 0.01f * static_cast<float>(n % 2000), 4.0f});
  });
}
BENCHMARK(BM_StyledTiltSliderFrame)->Unit(benchmark::kMillisecond);

// A drag of one styled layer by whole pixels.
void BM_StyledDragFrame(benchmark::State& state) {
  Editor& editor = styledEditor();
  timeFrames(state, editor, backAndForth(editor.layer(4), {1.0f, -1.0f}));
}
BENCHMARK(BM_StyledDragFrame)->Unit(benchmark::kMillisecond);

// One step of undo (and of redo, alternating) on the styled editor, with the frame that shows it, against a drag
// frame of the same editor timed just before: the counter "frames" is the ratio (at most 2 is the aim).
void BM_StyledUndoStep(benchmark::State& state) {
  Editor& editor = styledEditor();
  UndoHistory& history = layerCreator::_instance(editor.app().scene())->part<UndoHistory>();
  history.recordUndoStep();
  Node& moved = editor.layer(4);
  moved.setAnchoredPosition(moved.anchoredPosition() + Vec2{40.0f, 0.0f});
  history.recordUndoStep();
  editor.settle();

  const auto drag = backAndForth(editor.layer(6), {1.0f, -1.0f});
  constexpr int kFrames = 30;
  const auto frameStart = std::chrono::steady_clock::now();
  for (int i = 1; i <= kFrames; ++i) {
    drag(i);
    editor.app().step();
  }
  const double frameSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count() / kFrames;

  bool back = true;
  const BenchReference ratio;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (back)
      history.undo();
    else
      history.redo();
    back = !back;
    editor.app().step();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ratio.report(state);
  state.counters["frames"] = seconds / static_cast<double>(state.iterations()) / frameSeconds;
}
BENCHMARK(BM_StyledUndoStep)->Unit(benchmark::kMillisecond);

// The styled editor with forty more layers: fifty in all.
constexpr int kCrowd = 50;
Editor& crowdedEditor() {
  static const bool crowded = [] {
    styledEditor().addLayers(kLayers, kCrowd - kLayers);
    return true;
  }();
  (void)crowded;
  return plainEditor();
}

// Frames of a real drag (the pointer pressed on a layer and moved back and forth between 3 and 30 pixels right of the
// canvas's centre line, so the layer moves in every frame either way) among fifty layers, with snapping on (the
// layer snaps to the line and shows its guide every other frame), against the same
// drag with Alt held (snapping off) timed just before in the same run: the counter "unsnapped" is the ratio (at most
// 1.2 is the aim), "guided" the share of the frames in which the layer held to a line and showed its guide.
void BM_SnappingDragFrame(benchmark::State& state) {
  Editor& editor = crowdedEditor();
  Input& input = editor.app().input();
  // A layer inside the canvas (which clips touches too), on top of the others so that the press finds it, its centre
  // on the canvas's vertical centre line: 3 pixels off it the layer snaps back and shows its guide, 30 pixels off it
  // moves freely, so the guide comes and goes every frame.
  Node& dragged = editor.layer(20);
  dragged.setAsLastSibling();
  dragged.setAnchoredPosition({0.0f, dragged.anchoredPosition().y});
  editor.settle();
  const Vec2 at = dragged.worldTransform().apply(dragged.rect().center());
  constexpr int kPointer = 77;
  const auto dragFrames = [&](unsigned held, const auto& loop) {
    input.setHeldModifiers(held);
    input.pointerDown(kPointer, at);
    editor.app().step();
    input.pointerMove(kPointer, at + Vec2{30.0f, 0.0f});  // past the drag threshold
    editor.app().step();
    int n = 0;
    loop([&] {
      input.pointerMove(kPointer, at + Vec2{++n % 2 ? 3.0f : 30.0f, 0.0f});
      editor.app().step();
    });
    input.pointerUp(kPointer, at);
    editor.app().step();
    input.setHeldModifiers(kNoModifier);
    editor.settle();
  };
  constexpr int kFrames = 60;
  // Warm both ways first, so that neither timing pays for the first drawing of the layers it shows.
  for (const unsigned held : {kAltModifier, kNoModifier})
    dragFrames(held, [](const auto& frame) {
      for (int i = 0; i < 10; ++i) frame();
    });
  const double unsnappedStart = BenchReference::threadSeconds();
  dragFrames(kAltModifier, [](const auto& frame) {
    for (int i = 0; i < kFrames; ++i) frame();
  });
  const double unsnappedFrame = (BenchReference::threadSeconds() - unsnappedStart) / (kFrames + 3);

  const Node& vertical = editor.node("EditingScreen/CaptureObject/SnapGuides/Vertical");
  const Node& horizontal = editor.node("EditingScreen/CaptureObject/SnapGuides/Horizontal");
  const BenchReference ratio;
  const double start = BenchReference::threadSeconds();
  std::int64_t frames = 0;
  std::int64_t guided = 0;
  dragFrames(kNoModifier, [&](const auto& frame) {
    for (auto _ : state) {
      frame();
      if (DragNMove::guideShown(vertical) || DragNMove::guideShown(horizontal)) ++guided;
    }
    frames = state.iterations();
  });
  const double snappedFrame = (BenchReference::threadSeconds() - start) / static_cast<double>(frames + 3);
  ratio.report(state);
  state.counters["unsnapped"] = snappedFrame / unsnappedFrame;
  // The share of the frames that showed a guide (the layer held to a line).
  state.counters["guided"] = static_cast<double>(guided) / static_cast<double>(frames);
}
BENCHMARK(BM_SnappingDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace letrova

int main(int argc, char** argv) { return letrova::runBenchmarksInTemporaryHome(argc, argv); }
