// The three text colour styles on the selected layer and the state each leaves on its views. The text layer of the
// real prototype has four views: MainText (0, the reference), two shadow copies, and the fully transparent
// GlowText (3).

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/gfx/Texture.h"
#include "platform/scene/SceneError.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/SoftMask.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Index of the glow view. As the views before it are the visible ones, it also serves as the upper
// bound of the loops over those.
constexpr std::size_t kTransparent = 3;

class ColorStyleTest : public EditorScene {
 protected:
  // Making the layer also selects it, and the colour operations work on the selection. That is why
  // no test here passes the layer to them.
  ColorStyleTest() : layer(addText("ABCDE")) {}

  static GradientEffect* gradientOf(TextView& v) { return v.node().getComponent<GradientEffect>(); }
  // White in all four corners leaves the text's own colour unchanged, so this is the state of a
  // gradient that has been switched off.
  static bool isWhite(const GradientEffect& g) {
    return g.color1() == Color::white() && g.color2() == Color::white() && g.color3() == Color::white() &&
           g.color4() == Color::white();
  }
  // Shows the layer's pattern as the pattern fill would.
  void showPattern() {
    for (const Ref<ImageView>& m : edit(layer).maskingImg) {
      // The mask sits on the parent of the pattern picture. It is switched separately from the
      // picture because the styles treat the two differently.
      m->node().parent()->getComponent<SoftMask>()->setEnabled(true);
      m->node().setActive(true);
    }
  }
  std::vector<bool> patternShown() const {
    std::vector<bool> out;
    for (const Ref<ImageView>& m : edit(layer).maskingImg) out.push_back(m->node().activeSelf());
    return out;
  }
  // Kept apart from patternShown: per-letter colours hide the pictures but leave these masks on,
  // while a solid colour turns both off.
  std::vector<bool> patternMasksEnabled() const {
    std::vector<bool> out;
    for (const Ref<ImageView>& m : edit(layer).maskingImg) {
      out.push_back(m->node().parent()->getComponent<SoftMask>()->enabled());
    }
    return out;
  }

  Node& layer;
};

TEST_F(ColorStyleTest, PerLetterColoursCycleOverEveryViewAndHideThePattern) {
  showPattern();
  std::vector<float> alphaBefore;
  // Taken before the call, since each view has its own opacity and the call must keep it while it
  // replaces the colour.
  for (std::size_t j = 0; j < edit(layer).editText.size(); ++j) alphaBefore.push_back(view(layer, j).color().a);
  // Without a view at alpha 0 the opacity check below would not show that hidden copies stay
  // hidden.
  ASSERT_TRUE(std::find(alphaBefore.begin(), alphaBefore.end(), 0.0f) != alphaBefore.end())
      << "the prototype keeps a transparent copy (the glow)";
  // Three colours over five letters: A, B and C take colours 0, 1 and 2, then D and E start again
  // with 0 and 1.
  colors().resetSeperateTextColor({kRed, kGreen, kBlue});
  const std::string tagged =
      "<color=#FF0000FF>A</color><color=#00FF00FF>B</color><color=#0000FFFF>C</color>"
      "<color=#FF0000FF>D</color><color=#00FF00FF>E</color>";
  EXPECT_EQ(colors().newText, tagged);
  for (std::size_t j = 0; j < edit(layer).editText.size(); ++j) {
    TextView& v = view(layer, j);
    EXPECT_EQ(v.text(), tagged) << j;
    // White under the letters' colours at the view's own opacity: the transparent copy stays out of sight.
    EXPECT_EQ(v.color(), (Color{1.0f, 1.0f, 1.0f, alphaBefore[j]})) << j;
    EXPECT_FALSE(v.node().getComponent<SoftMask>()->enabled()) << j;
    if (GradientEffect* g = gradientOf(v)) {
      EXPECT_TRUE(isWhite(*g)) << j;
    }
    // The mask copies keep the plain string; the tags go to the visible stack alone.
    EXPECT_EQ(edit(layer).editTextForMask[j]->text(), "ABCDE") << j;
  }
  EXPECT_EQ(patternShown(), (std::vector<bool>{false, false, false, false}));
  // The masks over the pattern are left as they were.
  EXPECT_EQ(patternMasksEnabled(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(ColorStyleTest, PerLetterColoursTwiceDoNotNestAndOneColourColoursAll) {
  colors().resetSeperateTextColor({kRed, kGreen});
  // The tags of the first call must be removed before the letters are counted again, or the
  // characters of the tags would be coloured too.
  colors().resetSeperateTextColor({kBlue});
  EXPECT_EQ(view(layer, 0).text(),
            "<color=#0000FFFF>A</color><color=#0000FFFF>B</color><color=#0000FFFF>C</color>"
            "<color=#0000FFFF>D</color><color=#0000FFFF>E</color>");
  // An empty list leaves no colour to cycle through. It is refused before any change, so the blue
  // tags of the previous call are still there.
  EXPECT_THROW(colors().resetSeperateTextColor({}), std::invalid_argument);
  EXPECT_EQ(view(layer, 0).text().find("<color=#0000FFFF>A"), 0u);
}

TEST_F(ColorStyleTest, SpacesAndLineBreaksTakeAColour) {
  // Five characters with two colours: the space is number 1 and the line break number 3, so both
  // take green and the letters between them take red.
  view(layer, 0).setText("a b\nc");
  colors().resetSeperateTextColor({kRed, kGreen});
  EXPECT_EQ(view(layer, 0).text(),
            "<color=#FF0000FF>a</color><color=#00FF00FF> </color><color=#FF0000FF>b</color>"
            "<color=#00FF00FF>\n</color><color=#FF0000FF>c</color>");
}

TEST_F(ColorStyleTest, SolidColourSkipsTransparentViewsAndStripsTags) {
  // Tags are put on first so that the solid colour has something to strip.
  colors().resetSeperateTextColor({kRed, kGreen});
  view(layer, kTransparent).setColor(Color{1, 1, 1, 0});
  const std::string transparentText = view(layer, kTransparent).text();
  showPattern();

  colors().changeFontColor(kBlue);
  for (std::size_t j = 0; j < kTransparent; ++j) {
    TextView& v = view(layer, j);
    EXPECT_EQ(v.text(), "ABCDE") << j;
    EXPECT_EQ(v.color(), kBlue) << j;
    // Stops the test here, because the next line dereferences the gradient.
    ASSERT_NE(gradientOf(v), nullptr) << j;  // added where there was none
    EXPECT_TRUE(isWhite(*gradientOf(v))) << j;
  }
  TextView& clear = view(layer, kTransparent);
  // A fully transparent view is passed over as a whole: it keeps its tags and its colour and gets
  // no gradient component.
  EXPECT_EQ(clear.text(), transparentText);
  EXPECT_EQ(clear.color(), (Color{1, 1, 1, 0}));
  EXPECT_EQ(gradientOf(clear), nullptr);
  EXPECT_EQ(patternShown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(patternMasksEnabled(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ColorStyleTest, GradientStripsEveryViewButRecoloursOnlyVisibleOnes) {
  colors().resetSeperateTextColor({kRed});
  view(layer, kTransparent).setColor(Color{1, 1, 1, 0});
  showPattern();

  // Six digits mean an opaque colour, eight carry the alpha last: 0x80 in the second colour is
  // 128.
  colors().changeFontColorGradient(nullptr, "Diagonal", "FF0000", "00FF0080", "0000FF", "not a colour");
  for (std::size_t j = 0; j < kTransparent; ++j) {
    TextView& v = view(layer, j);
    EXPECT_EQ(v.text(), "ABCDE") << j;
    EXPECT_EQ(v.color(), Color::white()) << j;
    GradientEffect& g = *gradientOf(v);
    EXPECT_EQ(g.directionName(), "Diagonal") << j;
    EXPECT_EQ(g.color1(), kRed) << j;
    EXPECT_EQ(g.color2(), Color::fromBytes(0, 255, 0, 128)) << j;
    EXPECT_EQ(g.color3(), kBlue) << j;
    EXPECT_EQ(g.color4(), Color::white()) << j;  // an unreadable colour leaves its corner neutral
  }
  TextView& clear = view(layer, kTransparent);
  // Unlike the solid colour, the gradient strips the tags of the transparent view too, while its
  // colour and components stay as they were.
  EXPECT_EQ(clear.text(), "ABCDE");
  EXPECT_EQ(clear.color(), (Color{1, 1, 1, 0}));
  EXPECT_EQ(gradientOf(clear), nullptr);
  EXPECT_EQ(patternShown(), (std::vector<bool>{false, false, false, false}));
  // The gradient field is overwritten as the views are visited, so it ends on the last one
  // recoloured, view 2.
  EXPECT_EQ(colors().gradient.get(), gradientOf(view(layer, 2)));
}

TEST_F(ColorStyleTest, GradientFromATemplateThenSolidLeavesWhiteGradientColours) {
  Node& holder = at("/EditingScreen/Overlays/Panels/FontGradientColorPopup/Gradient4/Label");
  const GradientEffect& templ = *holder.getComponent<GradientEffect>();
  // With a template effect the direction and corner colours are copied from it, and the string
  // arguments play no part.
  colors().changeFontColorGradient(&templ, "", "", "", "", "");
  EXPECT_EQ(gradientOf(view(layer, 0))->direction(), templ.direction());
  EXPECT_EQ(gradientOf(view(layer, 0))->color4(), templ.color4());

  colors().changeFontColor(kGreen);
  GradientEffect& g = *gradientOf(view(layer, 0));
  // A solid colour does not remove the gradient but whitens it. Leftover corner colours would
  // otherwise tint the green.
  EXPECT_TRUE(isWhite(g));
  EXPECT_EQ(view(layer, 0).color(), kGreen);
}

TEST_F(ColorStyleTest, AnUnknownDirectionFailsAtTheFirstViewItWouldRecolour) {
  colors().resetSeperateTextColor({kRed, kGreen});
  const std::string tagged = view(layer, 1).text();
  try {
    // Direction names are matched with their case: "Horizontal" is known, "horizontal" is not.
    colors().changeFontColorGradient(nullptr, "horizontal", "FF0000", "00FF00", "", "");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("horizontal"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("MainText"), std::string::npos) << e.what();
  }
  // The first view was stripped and whitened before its direction failed; the next one was not reached.
  EXPECT_EQ(view(layer, 0).text(), "ABCDE");
  EXPECT_EQ(view(layer, 0).color(), Color::white());
  EXPECT_EQ(view(layer, 1).text(), tagged);
}

using ColorStyleWithoutSelection = EditorScene;

TEST_F(ColorStyleWithoutSelection, NothingChangesBeforeAnyTextLayerWasSelected) {
  // An image layer is not selected when it is made, so the canvas has a layer while the selection
  // is still empty.
  layerOps().setFrameImageFromTexture(gfx::Texture::create(2, 2), false, 0, 0, 100, 100, 0);
  Node& image = *layers().back();
  EXPECT_NO_THROW(colors().changeFontColor(kRed));
  // Even an unknown direction raises no error here, since a direction is looked up for a view and
  // there is none.
  EXPECT_NO_THROW(colors().changeFontColorGradient(nullptr, "Nowhere", "", "", "", ""));
  EXPECT_NO_THROW(colors().resetSeperateTextColor({kRed}));
  EXPECT_EQ(editor->selectedObjectEdit, nullptr);
  EXPECT_EQ(colors().newText, "");
  EXPECT_EQ(colors().gradient, nullptr);
  EXPECT_EQ(edit(image).rawImg->color(), Color::white());
}

}  // namespace
}  // namespace letrova::test
