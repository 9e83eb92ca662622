// Alignment and letter styles on the selected layer of the real text prototype: every visible view (editText) and
// every mask copy (editTextForMask) takes each command; the underline bar sits beside the reference view.

#include "text/LetterStyles.h"

#include <gtest/gtest.h>

#include "platform/controls/Toggle.h"
#include "platform/views/ImageView.h"
#include "tests/canvas/EditorScene.h"
#include "text/LetterCase.h"
#include "text/Underline.h"

namespace letrova::test {
namespace {

class LetterStylesTest : public EditorScene {
 protected:
  LetterStylesTest() : layer(addText("Hello")) {}

  void command(const std::string& word) { editor->part<LetterStyles>().setAlignment(word); }
  // Every text view of the layer, visible ones first, then the mask copies.
  std::vector<TextView*> allViews() const {
    std::vector<TextView*> views;
    for (const auto* list : {&edit(layer).editText, &edit(layer).editTextForMask}) {
      for (const Ref<TextView>& v : *list) views.push_back(v.get());
    }
    return views;
  }
  ImageView& bar() const { return *view(layer, 0).node().getComponent<Underline>()->uderline; }

  Node& layer;
};

TEST_F(LetterStylesTest, AlignmentWordsSetEveryViewAndAnyOtherWordCentres) {
  const struct {
    const char* word;
    gfx::TextAlignment expected;
  } cases[] = {
      {"Left", gfx::TextAlignment::MiddleLeft},     {"Right", gfx::TextAlignment::MiddleRight},
      {"Center", gfx::TextAlignment::MiddleCenter}, {"Right", gfx::TextAlignment::MiddleRight},
      {"left", gfx::TextAlignment::MiddleCenter},   {"Justify", gfx::TextAlignment::MiddleCenter},
  };
  for (const auto& c : cases) {
    command(c.word);
    for (TextView* v : allViews()) EXPECT_EQ(v->alignment(), c.expected) << c.word << " on " << v->node().path();
  }
}

TEST_F(LetterStylesTest, CommandsSwitchTheLayerPanelToggleOff) {
  editor->layerToggle->setIsOnWithoutNotify(true);
  command("Caps");
  EXPECT_FALSE(editor->layerToggle->isOn());
}

TEST_F(LetterStylesTest, CapsTogglesUpperAndLowerCaseAndLeavesDigitsAlone) {
  command("Caps");
  for (TextView* v : allViews()) EXPECT_EQ(v->text(), "HELLO") << v->node().path();
  command("Caps");
  for (TextView* v : allViews()) EXPECT_EQ(v->text(), "hello") << v->node().path();

  // Digits equal their upper case, so they go through the lower case unchanged.
  for (TextView* v : allViews()) v->setText("2024");
  command("Caps");
  for (TextView* v : allViews()) EXPECT_EQ(v->text(), "2024");

  // Each view decides on its own text.
  view(layer, 0).setText("ABC");
  view(layer, 1).setText("abc");
  command("Caps");
  EXPECT_EQ(view(layer, 0).text(), "abc");
  EXPECT_EQ(view(layer, 1).text(), "ABC");
}

TEST_F(LetterStylesTest, CapsCoversColourTagsAndLettersBeyondAscii) {
  // Tags change case with the text; the rich-text reader takes them in either case.
  view(layer, 0).setText("<color=#ff0000ff>é</color>ß");
  command("Caps");
  EXPECT_EQ(view(layer, 0).text(), "<COLOR=#FF0000FF>É</COLOR>SS");
  EXPECT_EQ(view(layer, 0).geometry().quadCount(), 3u) << "the tags still read as tags";
  EXPECT_EQ(lowerCaseText("ÀÉÎ\xff"), "àéî\xff") << "a byte that is not UTF-8 passes through";
}

// Full Unicode case mapping: a letter may become several, and a language may have rules of its own.
TEST(LetterCaseTest, FullCaseMappingWithTheLanguagesRules) {
  struct Case {
    const char* text;
    const char* language;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"straße", "de", "STRASSE", "straße"},
      {"\uFB01ne", "en", "FINE", "\uFB01ne"},            // the fi ligature is two capitals
      {"istanbul", "tr", "\u0130STANBUL", "istanbul"},     // Turkish dotted capital I
      {"ISPARTA", "tr", "ISPARTA", "\u0131sparta"},         // and dotless small i
      {"istanbul", "en", "ISTANBUL", "istanbul"},
      {"\u03AC\u03BB\u03C6\u03B1", "el", "\u0391\u039B\u03A6\u0391", "\u03AC\u03BB\u03C6\u03B1"},  // Greek capitals drop the accent
      {"\u0645\u062D\u0645\u062F", "ar", "\u0645\u062D\u0645\u062F", "\u0645\u062D\u0645\u062F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(upperCaseText(c.text, c.language), c.upper) << c.text << " in " << c.language;
    EXPECT_EQ(lowerCaseText(c.text, c.language), c.lower) << c.text << " in " << c.language;
  }
}

TEST_F(LetterStylesTest, BoldAndInclineFollowTheStyleTable) {
  // Old style -> after "Bold", after "Incline" (0 normal, 1 bold, 2 italic, 3 both).
  const int table[4][2] = {{1, 2}, {0, 3}, {3, 0}, {2, 1}};
  for (int old = 0; old < 4; ++old) {
    for (int which = 0; which < 2; ++which) {
      for (TextView* v : allViews()) v->setFontStyle(old);
      command(which == 0 ? "Bold" : "Incline");
      for (TextView* v : allViews()) {
        EXPECT_EQ(v->fontStyle(), table[old][which])
            << (which == 0 ? "Bold" : "Incline") << " on style " << old << " at " << v->node().path();
      }
    }
  }
}

TEST_F(LetterStylesTest, TheMaskCopyTakesTheStyleComputedFromItsVisibleView) {
  view(layer, 0).setFontStyle(3);                   // bold and italic
  edit(layer).editTextForMask[0]->setFontStyle(0);  // its mask copy out of step
  for (std::size_t i = 1; i < edit(layer).editText.size(); ++i) view(layer, i).setFontStyle(1);
  command("Bold");
  EXPECT_EQ(view(layer, 0).fontStyle(), 2) << "bold on bold and italic leaves italic";
  EXPECT_EQ(edit(layer).editTextForMask[0]->fontStyle(), 2);
  // The flags hold the last visible view's old style (bold).
  const LetterStyles& styles = editor->part<LetterStyles>();
  EXPECT_TRUE(styles.isBold);
  EXPECT_FALSE(styles.isIncline);
  EXPECT_FALSE(styles.isBoth);

  view(layer, 0).setFontStyle(3);
  command("Incline");
  EXPECT_EQ(view(layer, 0).fontStyle(), 1) << "italic off on bold and italic leaves bold";
}

TEST_F(LetterStylesTest, UnderlineTogglesTheBarKeepingItsColourUntilShownAgain) {
  EXPECT_FALSE(bar().node().activeSelf()) << "hidden at first";
  view(layer, 0).setColor({0.1f, 0.2f, 0.9f, 1.0f});
  command("Underline");
  EXPECT_TRUE(bar().node().activeSelf());
  EXPECT_EQ(bar().color(), (Color{0.1f, 0.2f, 0.9f, 1.0f}));

  // The second press hides it without touching its colour; a later text colour does not reach it.
  view(layer, 0).setColor({1, 0, 0, 1});
  command("Underline");
  EXPECT_FALSE(bar().node().activeSelf());
  EXPECT_EQ(bar().color(), (Color{0.1f, 0.2f, 0.9f, 1.0f}));
  command("Underline");
  EXPECT_EQ(bar().color(), (Color{1, 0, 0, 1})) << "shown again in the current colour";
}

TEST_F(LetterStylesTest, NothingChangesBeforeALayerIsSelected) {
  selection().deselectAll();
  editor->selectedText.clear();
  editor->maskSelectedText.clear();
  command("Caps");
  command("Bold");
  command("Right");
  EXPECT_EQ(view(layer, 0).text(), "Hello");
  EXPECT_EQ(view(layer, 0).fontStyle(), 0);
  EXPECT_EQ(view(layer, 0).alignment(), gfx::TextAlignment::MiddleCenter);
}

}  // namespace
}  // namespace letrova::test
