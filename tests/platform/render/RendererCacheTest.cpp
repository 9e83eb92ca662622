// The renderer keeps rasters and redraws only what changed: every change must show on the next frame, exactly as the
// same frame drawn from scratch shows it, and a frame in which nothing changed draws nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/scene/Node.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/MeshEffect.h"
#include "platform/views/SoftMask.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::checker;
using test::kFill;
using test::RenderTestScene;

// Moves character k up and down by amplitude * sin(k).
class WaveEffect : public MeshEffect {
 public:
  // Marks the vertices dirty because the text geometry is kept between frames; without that the
  // new amplitude would not reach modifyMesh().
  void setAmplitude(float amplitude) {
    m_amplitude = amplitude;
    setVerticesDirty();
  }
  void modifyMesh(std::vector<Vertex>& verts) override {
    // The integer division gives the six vertices of a character one shared offset, so it moves
    // without being distorted. With amplitude 6, vertices 0 to 5 stay put (sin 0) and vertices 6
    // to 11 rise by about 5.05 (6 * sin 1).
    for (std::size_t v = 0; v < verts.size(); ++v) verts[v].y += m_amplitude * std::sin(static_cast<float>(v / 6));
  }

 private:
  // Not zero from the start, so switching the effect off is a visible change.
  float m_amplitude = 6.0f;
};

// A background picture (leaving a strip of the camera's colour at the bottom), a frame over everything, and between
// them an editor-like text layer (a text stack under a soft mask: a faded shadow copy, a face with gradient and drop
// shadow, a mask copy that limits a pattern), a text layer in a canvas group with a mesh effect, and a turned sticker.
constexpr const char* kLayers = R"(<screen>
  <node name="Main Camera"><Camera isMain="true" backgroundColor="#203040"/></node>
  <node name="Other Camera" active="false"><Camera depth="1" backgroundColor="#FF00FF"/></node>
  <node name="Canvas" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><UiRoot/>
    <node name="bg" anchorMin="0,0.1" anchorMax="1,1" sizeDelta="0,0"><ImageView texture="bg.png"/></node>
    <node name="layer1" anchoredPosition="-20,90" sizeDelta="240,110">
      <node name="TextStack" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><SoftMask/>
        <node name="Shadow" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><SoftMask alpha="0.6"/>
          <node name="ShadowText" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0" anchoredPosition="6,-6">
            <TextView text="Name" fontSize="70" color="#D81B60"/></node>
        </node>
        <node name="MainText" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
          <TextView text="Name" fontSize="70" fontStyle="1" color="#FFFFFF"/>
          <GradientEffect color1="#FFD54F" color2="#4FC3F7"/><DropShadowEffect color="#00000088" offset="3,-3"/></node>
        <node name="MainMask" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
          <TextView text="Name" fontSize="70" fontStyle="1" color="#FFFFFF00"/><SoftMask/>
          <node name="Pattern" active="false" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
            <ImageView texture="pattern.png"/></node>
        </node>
      </node>
    </node>
    <node name="layer2" anchoredPosition="10,-20" sizeDelta="260,100"><CanvasGroup alpha="0.9"/>
      <TextView text="waves" fontSize="60" color="#7CFC00"/></node>
    <node name="sticker" anchoredPosition="60,-130" sizeDelta="90,90" localEulerAngles="0,0,20">
      <ImageView texture="sticker.png"/></node>
    <node name="frame" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><ImageView texture="frame.png"/></node>
  </node>
</screen>)";

// Holds one 300 x 400 scene at scale factor 1, so a canvas unit is a screen pixel and the offsets
// in the tests can be read as pixels.
class RendererCacheTest : public ::testing::Test {
 protected:
  // The layers name four of these pictures; other.png is there for the case that swaps the
  // sticker's texture.
  RendererCacheTest()
      : s({300, 400}, kLayers,
          {{"bg.png", checker(37, {90, 60, 160, 255}, {40, 120, 90, 255}, "bg")},
           {"frame.png", checker(50, {255, 255, 255, 60}, {0, 0, 0, 0}, "frame")},
           {"pattern.png", checker(20, {255, 140, 0, 255}, {110, 30, 160, 255}, "pattern")},
           {"sticker.png", checker(30, {250, 250, 0, 255}, {0, 0, 250, 200}, "sticker")},
           {"other.png", checker(30, {0, 250, 250, 255}, {250, 0, 0, 255}, "other")}}) {
    wave = &s.node("Canvas/layer2").addComponent<WaveEffect>();
  }

  // The number of pixels in which two pictures of one size differ.
  static int differing(const gfx::Texture& a, const gfx::Texture& b) {
    int off = 0;
    // Steps by the four bytes of a pixel, so a pixel counts once however many of its channels
    // differ. The loop runs over a's size and reads b at the same positions, which is why both
    // must have one size.
    for (std::size_t i = 0; i < a.pixels().size(); i += 4) {
      if (!std::equal(a.pixels().begin() + i, a.pixels().begin() + i + 4, b.pixels().begin() + i)) ++off;
    }
    return off;
  }
  // The frame drawn again from scratch, with nothing kept.
  gfx::TexturePtr fromScratch() {
    // The caches must go before the frame is asked for, or an unchanged scene would draw nothing.
    // The rasters made here are then the ones the next change starts from.
    s.renderer.dropCaches();
    return s.frame();
  }

  RenderTestScene s;
  // Points at the component on layer2 in s, so it is usable only while that node exists.
  WaveEffect* wave = nullptr;
};

TEST_F(RendererCacheTest, EveryChangeShowsOnTheNextFrameAsAFrameFromScratchShowsIt) {
  Node& layer1 = s.node("Canvas/layer1");
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a text colour",
       [&] {
         s.get<TextView>("Canvas/layer2").setColor({0.2f, 0.4f, 1.0f, 1.0f});
       }},
      {"a text inside the masked stack", [&] { s.get<TextView>("Canvas/layer1/TextStack/MainText").setText("Names"); }},
      {"a layer dragged by whole pixels",
       [&] {
         layer1.setAnchoredPosition(layer1.anchoredPosition() + Vec2{7, -3});
       }},
      {"a layer moved between pixels",
       [&] {
         layer1.setAnchoredPosition(layer1.anchoredPosition() + Vec2{0.5f, 0.25f});
       }},
      {"a layer turned",
       [&] {
         layer1.setLocalEulerAngles({0, 0, 12});
       }},
      {"a layer tilted",
       [&] {
         layer1.setLocalEulerAngles({25, 30, 0});
       }},
      {"a layer hidden", [&] { s.node("Canvas/layer2").setActive(false); }},
      {"a layer shown again", [&] { s.node("Canvas/layer2").setActive(true); }},
      {"a layer brought to the front", [&] { layer1.setAsLastSibling(); }},
      {"a texture swapped",
       [&] { s.get<ImageView>("Canvas/sticker").setTexture(ViewAssets::texture(&s.registry, "other.png")); }},
      {"a texture's pixels written in place",
       [&] {
         gfx::Texture& bg = *s.get<ImageView>("Canvas/bg").texture();
         for (int x = 0; x < 37; ++x) bg.setPixel(x, 18, {255, 255, 255, 255});
       }},
      {"a mesh effect's setting", [&] { wave->setAmplitude(15.0f); }},
      {"a mesh effect switched off", [&] { wave->setEnabled(false); }},
      {"a soft mask's alpha", [&] { s.get<SoftMask>("Canvas/layer1/TextStack/Shadow").setAlpha(0.2f); }},
      {"a pattern shown through the mask copy",
       [&] { s.node("Canvas/layer1/TextStack/MainMask/Pattern").setActive(true); }},
      {"a canvas group's alpha", [&] { s.get<CanvasGroup>("Canvas/layer2").setAlpha(0.4f); }},
      {"a gradient colour",
       [&] {
         s.get<GradientEffect>("Canvas/layer1/TextStack/MainText").setColor2({1, 0, 0, 1});
       }},
      {"a drop shadow's offset",
       [&] {
         s.get<DropShadowEffect>("Canvas/layer1/TextStack/MainText").setOffset({-8, 8});
       }},
      {"the camera's background",
       [&] {
         s.get<Camera>("Main Camera").setBackgroundColor({1, 1, 1, 1});
       }},
      {"a layer resized",
       [&] {
         layer1.setSizeDelta({180, 110});
       }},
      {"a node removed at the end of the frame",
       [&] {
         s.scene->destroy(s.node("Canvas/sticker"));
         s.scene->processDestroyed();
       }},
      {"the root drawn by another camera",
       [&] {
         s.node("Other Camera").setActive(true);
         s.get<UiRoot>("Canvas").camera = &s.get<Camera>("Other Camera");
       }},
  };
  gfx::TexturePtr before = s.frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t frames = s.renderer.frameCount();
    c.change();
    const gfx::TexturePtr after = s.frame();
    EXPECT_EQ(s.renderer.frameCount(), frames + 1);
    EXPECT_GT(differing(*before, *after), 0) << "the change shows";
    EXPECT_EQ(differing(*after, *fromScratch()), 0) << "the kept rasters drew what a frame from scratch draws";
    before = after;
  }
}

TEST_F(RendererCacheTest, AFrameWithNothingNewDrawsNothing) {
  const gfx::TexturePtr first = s.frame();
  const std::uint64_t frames = s.renderer.frameCount();
  // The same values set again are no change either.
  s.node("Canvas/layer1").setAnchoredPosition(s.node("Canvas/layer1").anchoredPosition());
  // The same text as in the description.
  s.get<TextView>("Canvas/layer2").setText("waves");
  for (int i = 0; i < 3; ++i) s.frame();
  EXPECT_EQ(s.renderer.frameCount(), frames);
  EXPECT_EQ(differing(*first, *s.renderer.screen().toTexture()), 0);
}

TEST_F(RendererCacheTest, ALayerDraggedByWholePixelsIsCompositedFromItsRasters) {
  // Fills the caches, so that the drags below have a raster to reuse.
  s.frame();
  Node& layer = s.node("Canvas/layer1");
  for (int step = 1; step <= 3; ++step) {
    layer.setAnchoredPosition(layer.anchoredPosition() + Vec2{4, 2});
    s.frame();
    const RenderStats& stats = s.renderer.lastStats();
    EXPECT_EQ(stats.rastersDrawn, 0) << "the layer's text stack is kept";
    EXPECT_EQ(stats.rastersReused, 1);
    // Only around the layer, where it was and where it is.
    EXPECT_LT(stats.damagedPixels, 300 * 400 / 3);
  }
  // The text changes: only its stack is drawn again.
  s.get<TextView>("Canvas/layer1/TextStack/MainText").setText("Nom");
  s.frame();
  EXPECT_EQ(s.renderer.lastStats().rastersDrawn, 1);
}

// A layer held to a snap line a fraction of a pixel off its free places, then free again, frame after frame: each
// place is composited from its own raster; the one not used for a few frames is let go.
TEST_F(RendererCacheTest, ALayerGoingBetweenTwoPlacesAFractionApartIsCompositedFromTwoRasters) {
  s.frame();
  Node& layer = s.node("Canvas/layer1");
  const Vec2 free = layer.anchoredPosition();
  const Vec2 held = free + Vec2{0.37f, 0.0f};
  layer.setAnchoredPosition(held);
  s.frame();
  EXPECT_EQ(s.renderer.lastStats().rastersDrawn, 1);
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    layer.setAnchoredPosition(step % 2 ? held : free + Vec2{static_cast<float>(step + 4), 2.0f});
    s.frame();
    EXPECT_EQ(s.renderer.lastStats().rastersDrawn, 0);
    EXPECT_EQ(s.renderer.lastStats().rastersReused, 1);
  }
  const long long bothPlaces = s.renderer.rasterPixels();
  // Moved by whole pixels from where it is held: the other place's raster goes after a few frames.
  for (int i = 1; i <= 5; ++i) {
    layer.setAnchoredPosition(held + Vec2{0.0f, static_cast<float>(i)});
    s.frame();
    EXPECT_EQ(s.renderer.lastStats().rastersDrawn, 0);
  }
  EXPECT_LT(s.renderer.rasterPixels(), bothPlaces);
  const gfx::TexturePtr drawn = s.renderer.screen().toTexture();
  EXPECT_EQ(differing(*drawn, *fromScratch()), 0);
}

}  // namespace
}  // namespace letrova
