// A layer's state text read back onto a layer of the same nodes (restoreFromStateText), as a draft brings its
// layers back: every value comes back, a component styling added later is added or dropped to match, and another
// shape of nodes changes nothing.

#include "canvas/LayerStateText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/InPlaceRestore.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/GradientEffect.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

class LayerStateTextTest : public EditorScene {
 protected:
  std::string stateOf(const Node& layer) const { return ownLine(layer) + bodyText(layer, registry); }
};

TEST_F(LayerStateTextTest, AStateTextSetsBackEveryValueAndTheComponentsStylingAdded) {
  Node& styled = addText("<color=#FF0000FF>A</color>nna");
  styled.setAnchoredPosition({-12.5f, 300.25f});
  styled.setLocalScale({1.25f, 1.25f, 1.0f});
  TextView& face = view(styled, 0);
  face.setFontStyle(3);
  face.setAlignmentName("MiddleRight");
  face.node().addComponent<GradientEffect>().setColor1(Color::fromBytes(10, 200, 30));
  view(styled, 1).node().getComponent<DropShadowEffect>()->setOffset({7, -3});
  const std::string saved = stateOf(styled);

  // A layer as the builder makes it: the gradient added later is not there, and a view carries one it lacked.
  Node& built = addText("Anna");
  view(built, 2).node().addComponent<GradientEffect>();
  ASSERT_TRUE(restoreFromStateText(built, saved, registry));
  endFrame();
  EXPECT_EQ(stateOf(built), saved);
  EXPECT_EQ(built.name(), styled.name());
  EXPECT_EQ(view(built, 0).text(), "<color=#FF0000FF>A</color>nna");
  ASSERT_NE(view(built, 0).node().getComponent<GradientEffect>(), nullptr);
  EXPECT_EQ(view(built, 2).node().getComponent<GradientEffect>(), nullptr) << "the one the state lacks is gone";
}

// Values holding what the text uses to end lines and fields (a line break, the separator, a backslash) come back
// as they were, as do values holding none.
TEST_F(LayerStateTextTest, ValuesWithLineBreaksSeparatorsAndBackslashesComeBackWhole) {
  const std::string texts[] = {"Anna", "two\nlines", "back\\slash", "field\x1fmark", "\\n\n\x1f\\"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Node& saved = addText(text);
    const std::string state = stateOf(saved);
    EXPECT_EQ(splitLines(state).size(), splitLines(stateOf(addText("Anna"))).size()) << "one line a node or component";
    Node& built = addText("other");
    ASSERT_TRUE(restoreFromStateText(built, state, registry));
    EXPECT_EQ(view(built, 0).text(), text);
    EXPECT_EQ(stateOf(built), state);
  }
}

TEST_F(LayerStateTextTest, AnotherShapeOrAnUnreadableTextChangesNothing) {
  Node& text = addText("Anna");
  layerOps().setFrameImageFromTexture(gfx::Texture::create(4, 4, "s.png"), false, 10, 20, 90, 90, 1);
  Node& sticker = *layers().back();
  const std::string textState = stateOf(text);
  const std::string stickerState = stateOf(sticker);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"another layer's nodes", textState},
      {"a line of neither kind", stickerState + "X garbage\n"},
      {"a node missing", stickerState.substr(0, stickerState.find("N1 "))},
      {"an unknown component", stickerState + "CNoSuchComponent\x1f" "1\n"},
  };
  for (const auto& [name, state] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(restoreFromStateText(sticker, state, registry));
    EXPECT_EQ(stateOf(sticker), stickerState);
  }
}

}  // namespace
}  // namespace letrova::test
