// While a layer is dragged, the renderer starts each frame from the pixels kept under it. Every frame of a drag must
// still show what the same frame drawn from scratch shows, whatever else changes under or over the dragged layer
// meanwhile, and however far the drag goes.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/scene/Node.h"
#include "platform/views/ImageView.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::checker;
using test::kFill;
using test::RenderTestScene;

// A background picture, a small patch under the dragged layer, the dragged layer (a text stack under a soft mask, as
// an editor layer, on a see-through picture), a patch over it that lets it show through and an opaque one (shown in
// one case) that hides the patch under it, and a patch far from them.
std::string scene() {
  return std::string(R"(<screen>
  <node name="Main Camera"><Camera isMain="true" backgroundColor="#102030"/></node>
  <node name="Canvas" )") +
         kFill + R"(><UiRoot/>
    <node name="bg" )" +
         kFill + R"(><ImageView texture="bg.png"/></node>
    <node name="under" )" +
         at(90, 90, 24, 24) + R"(><ImageView color="#FF400090"/></node>
    <node name="dragged" )" +
         at(70, 70, 70, 60) + R"(><ImageView texture="see-through.png"/>
      <node name="TextStack" )" +
         kFill + R"(><SoftMask/>
        <node name="Face" )" +
         kFill + R"(><TextView text="Ab" fontSize="40" color="#20E0A0C0"/></node>
      </node>
    </node>
    <node name="over" )" +
         at(100, 60, 30, 30) + R"(><ImageView color="#3050FF80"/></node>
    <node name="lid" )" +
         at(87, 87, 30, 30) + R"( active="false"><ImageView color="#204060"/></node>
    <node name="far" )" +
         at(4, 170, 20, 20) + R"(><ImageView color="#FFFFFF80"/></node>
  </node>
</screen>)";
}

std::map<std::string, gfx::TexturePtr> pictures() {
  return {{"bg.png", checker(41, {90, 60, 160, 255}, {40, 120, 90, 255}, "bg", 3)},
          {"see-through.png", checker(16, {250, 250, 0, 120}, {0, 0, 250, 60}, "see-through", 3)}};
}

// Applies the same change to both scenes: the one drawn frame by frame and the one drawn from scratch.
struct Twins {
  RenderTestScene drawn{{200, 200}, scene(), pictures()};
  RenderTestScene fromScratch{{200, 200}, scene(), pictures()};

  void apply(const std::function<void(RenderTestScene&)>& change) {
    change(drawn);
    change(fromScratch);
  }
  // Draws a frame of both and counts the pixels in which they differ.
  int frameDiffering() {
    const gfx::TexturePtr a = drawn.frame();
    fromScratch.renderer.dropCaches();
    const gfx::TexturePtr b = fromScratch.frame();
    int off = 0;
    for (std::size_t i = 0; i < a->pixels().size(); i += 4) {
      if (!std::equal(a->pixels().begin() + i, a->pixels().begin() + i + 4, b->pixels().begin() + i)) ++off;
    }
    return off;
  }
};

void moveBy(RenderTestScene& s, Vec2 by) {
  Node& dragged = s.node("Canvas/dragged");
  dragged.setAnchoredPosition(dragged.anchoredPosition() + by);
}

TEST(UnderlayCacheTest, EveryFrameOfADragShowsWhatAFrameFromScratchShows) {
  struct Case {
    const char* what;
    std::function<void(RenderTestScene&)> meanwhile;  // in the fifth frame of the drag, with its move
    bool startsFromKeptMeanwhile = false;             // that frame still starts from the kept pixels around the layer
    bool withLid = false;  // an opaque patch over the layer hides the patch under it from the start
  };
  const Case cases[] = {
      {"nothing else", [](RenderTestScene&) {}, true},
      {"a patch far from it changes colour",
       [](RenderTestScene& s) {
         s.get<ImageView>("Canvas/far").setColor(Color{0.2f, 0.9f, 0.9f, 0.6f});
       },
       true},
      {"the patch under it changes colour",
       [](RenderTestScene& s) {
         s.get<ImageView>("Canvas/under").setColor(Color{0.1f, 0.9f, 0.2f, 0.7f});
       }},
      {"the patch under it is hidden", [](RenderTestScene& s) { s.node("Canvas/under").setActive(false); }},
      {"the patch under it moves by a pixel",
       [](RenderTestScene& s) {
         Node& under = s.node("Canvas/under");
         under.setAnchoredPosition(under.anchoredPosition() + Vec2{0.0f, 1.0f});
       }},
      {"an opaque patch over it is hidden", [](RenderTestScene& s) { s.node("Canvas/lid").setActive(false); }, true,
       true},
      {"the patch over it changes colour",
       [](RenderTestScene& s) {
         s.get<ImageView>("Canvas/over").setColor(Color{0.9f, 0.9f, 0.1f, 0.5f});
       }},
      {"the patch under it comes over it", [](RenderTestScene& s) { s.node("Canvas/under").setAsLastSibling(); }},
      {"the dragged layer's text changes",
       [](RenderTestScene& s) { s.get<TextView>("Canvas/dragged/TextStack/Face").setText("Cd"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Twins twins;
    if (c.withLid) twins.apply([](RenderTestScene& s) { s.node("Canvas/lid").setActive(true); });
    ASSERT_EQ(twins.frameDiffering(), 0);
    int reused = 0;
    for (int frame = 1; frame <= 8; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      // Back and forth by whole pixels, as a finger that hardly moves.
      twins.apply([frame](RenderTestScene& s) { moveBy(s, frame % 2 ? Vec2{1.0f, 1.0f} : Vec2{-1.0f, -1.0f}); });
      if (frame == 5) twins.apply(c.meanwhile);
      EXPECT_EQ(twins.frameDiffering(), 0);
      if (frame == 5 && c.startsFromKeptMeanwhile) {
        EXPECT_EQ(twins.drawn.renderer.lastStats().underlaysReused, 1);
      }
      if (frame < 5) reused += twins.drawn.renderer.lastStats().underlaysReused;
    }
    EXPECT_GT(reused, 0) << "the frames before the change start from the pixels kept under the layer";
  }
}

TEST(UnderlayCacheTest, ADragThatGoesFarKeepsThePixelsUnderItAgainOnTheWay) {
  Twins twins;
  ASSERT_EQ(twins.frameDiffering(), 0);
  int kept = 0;
  int reused = 0;
  for (int frame = 1; frame <= 16; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    twins.apply([](RenderTestScene& s) { moveBy(s, {3.0f, -2.0f}); });
    EXPECT_EQ(twins.frameDiffering(), 0);
    kept += twins.drawn.renderer.lastStats().underlaysKept;
    reused += twins.drawn.renderer.lastStats().underlaysReused;
  }
  // 48 pixels across and 32 down: the kept area (a few pixels around the layer) is left more than once.
  EXPECT_GT(kept, 1);
  EXPECT_GT(reused, kept);
}

}  // namespace
}  // namespace letrova
