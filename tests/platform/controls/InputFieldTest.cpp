/*
 * Checks how a text field handles focus, typing rules, change events, caret movement and input
 * method composition. At most one field of a scene has the focus, and the static InputField
 * functions send text and keys to that one. The fixture's fields write their events to a shared
 * call log, and take() returns the entries and empties it, so each expectation covers only what
 * happened since the last take. Tests call take() without reading it to drop entries they don't
 * care about. Caret and underline positions are mostly read after app.step(), while text and
 * events are checked right after the call.
 */
#include <gtest/gtest.h>

#include "platform/controls/InputField.h"
#include "platform/views/TextView.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

// Log entries do not name the field they came from. A test with two fields has to tell them apart
// by the text or by the order of the calls.
class InputFieldTest : public ControlFixture {
 protected:
  // A field whose changes are logged as "changed:TEXT" and whose end of edit as "end:TEXT".
  InputField& makeField(const std::string& name) {
    // Each field starts centred on the world point (500, 500), so two fields cover each other. A
    // test that taps must move one of them away first.
    Node& n = box(scene.root(), name, {0, 0}, {300, 60});
    InputField& f = n.addComponent<InputField>();
    f.placeholder = &n.createChild("placeholder");
    f.setTextWithoutNotify("");
    f.onValueChanged.subscribe([this](const std::string& t) { calls->note("changed:" + t); });
    f.onEndEdit.subscribe([this](const std::string& t) { calls->note("end:" + t); });
    return f;
  }
  // The field's text view (left-aligned, 40 units), and a bar under it anchored at its left as the caret is.
  TextView& showIn(InputField& f) {
    TextView& view = box(f.node(), "text", {0, 0}, {280, 50}).addComponent<TextView>();
    view.setAlignmentName("MiddleLeft");
    view.setFontSize(40);
    f.textView = view;
    return view;
  }
  // Both anchors sit on the left edge at half height, so the bar's anchored x is its distance from
  // the text's left edge and can be compared with caret offsets.
  Node& barIn(TextView& view, const std::string& name) {
    Node& bar = view.node().createChild(name);
    bar.setAnchorMin({0.0f, 0.5f});
    bar.setAnchorMax({0.0f, 0.5f});
    return bar;
  }
};

TEST_F(InputFieldTest, KeyboardEditsTheFocusedField) {
  InputField& a = makeField("a");
  InputField& b = makeField("b");
  EXPECT_EQ(InputField::focused(scene), nullptr);

  a.activateInputField();
  ASSERT_EQ(InputField::focused(scene), &a);
  InputField::focused(scene)->insertText("Hé");
  InputField::focused(scene)->insertText("llo");
  EXPECT_EQ(a.text(), "Héllo");
  EXPECT_EQ(calls->take(), (Calls{"changed:Hé", "changed:Héllo"}));
  EXPECT_FALSE(a.placeholder->activeSelf());

  // The caret moves by characters: two steps back from the end stand after "Hé" + "l".
  a.moveCaret(-2);
  // "Héllo" with the caret after the third letter loses "l" and then "é", which leaves the caret
  // after "H". The forward deletion then takes the remaining "l" and gives "Ho".
  a.backspace();
  a.backspace();
  EXPECT_EQ(a.text(), "Hlo") << "backspace removes whole characters, not bytes";
  a.deleteForward();
  EXPECT_EQ(a.text(), "Ho");
  calls->take();

  b.activateInputField();
  EXPECT_EQ(InputField::focused(scene), &b);
  EXPECT_EQ(calls->take(), Calls{"end:Ho"}) << "focusing another field ends the edit of the first";
  InputField::focused(scene)->typeText("new text");
  EXPECT_EQ(b.text(), "new text");
  EXPECT_EQ(a.text(), "Ho");
  EXPECT_EQ(calls->take(), Calls{"changed:new text"});
  // typeText replaces the text as a whole, so the same text again is no change and raises no
  // event.
  InputField::focused(scene)->typeText("new text");
  EXPECT_EQ(calls->take(), Calls{}) << "typing the same text changes nothing";

  b.submit();
  EXPECT_EQ(InputField::focused(scene), nullptr) << "Enter ends a single-line edit";
  EXPECT_EQ(calls->take(), Calls{"end:new text"});
}

TEST_F(InputFieldTest, TapFocusesAndTheKeyboardTypesIntoTheTextView) {
  InputField& a = makeField("a");
  // The fields are 60 high, so this one spans y 670 to 730 and the other 470 to 530. Each tap
  // below can hit only one of them.
  a.node().setAnchoredPosition({0, 200});  // centred on the world point (500, 700)
  TextView& view = box(a.node(), "text", {0, 0}, {280, 50}).addComponent<TextView>();
  a.textView = view;
  makeField("b");  // centred on (500, 500)

  // With no field focused the text is refused and dropped. The log read further down holds only
  // "changed:Anna", so nothing of it arrived later either.
  EXPECT_FALSE(InputField::typeIntoFocused(scene, "lost"));
  tap({500, 700});
  ASSERT_EQ(InputField::focused(scene), &a) << "the tap on the field's text view focused it";
  EXPECT_TRUE(InputField::typeIntoFocused(scene, "Anna"));
  EXPECT_EQ(a.text(), "Anna");
  EXPECT_EQ(view.text(), "Anna");
  EXPECT_EQ(calls->take(), Calls{"changed:Anna"});

  tap({500, 500});
  ASSERT_NE(InputField::focused(scene), &a);
  EXPECT_EQ(calls->take(), Calls{"end:Anna"});
  a.setTextWithoutNotify("quiet");
  EXPECT_EQ(view.text(), "quiet") << "the view shows text set without an event too";
  EXPECT_EQ(calls->take(), Calls{});
}

TEST_F(InputFieldTest, TypingRulesLimitAndLineBreaks) {
  struct Case {
    int limit;
    bool multiLine;
    std::string before;
    std::string typed;
    std::string after;
  };
  // A limit of 0 means no limit. With limit 5 and "abc" there is room for two letters, so "défg"
  // adds "dé" and the rest is dropped. In the last row "a" leaves two places, which the family
  // emoji and the marked e fill, so "z" is cut.
  const std::vector<Case> cases = {
      {0, false, "", "one\ntwo", "onetwo"},
      {0, true, "", "one\ntwo", "one\ntwo"},
      {5, false, "abc", "défg", "abcdé"},
      {3, false, "abc", "d", "abc"},
      // The limit counts letters: an emoji sequence or a letter with its mark is one.
      {3, false, "a", "\U0001F468\u200D\U0001F469\u200D\U0001F467e\u0301z", "a\U0001F468\u200D\U0001F469\u200D\U0001F467e\u0301"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh field, hidden again at the end of the loop. It is never focused:
    // setText, insertText and typeText work without the focus.
    InputField& f = makeField("f");
    f.characterLimit = c.limit;
    f.multiLine = c.multiLine;
    f.setText(c.before);
    f.insertText(c.typed);
    EXPECT_EQ(f.text(), c.after) << c.typed;
    // Typing the old and new text together as a replacement must end in the same result as
    // inserting the new part at the end.
    f.typeText(c.before + c.typed);
    EXPECT_EQ(f.text(), c.after) << "typeText applies the same rules to " << c.typed;
    f.node().setActive(false);
  }

  InputField& f = makeField("limited");
  f.characterLimit = 4;
  f.setText("abcdef");
  EXPECT_EQ(f.text(), "abcd") << "text set from code is cut to the limit too";
  f.multiLine = true;
  f.activateInputField();
  // The text already fills the limit of 4, so the limit is lifted before Enter adds a fifth
  // character.
  f.characterLimit = 0;
  f.submit();
  EXPECT_EQ(f.text(), "abcd\n") << "Enter in a multi-line field is a line break";
  EXPECT_TRUE(f.isFocused());
}

TEST_F(InputFieldTest, SetTextRaisesOnChangeAndBoundCallsGetTheText) {
  InputField& f = makeField("f");
  f.onValueChanged.addListener(passTo("note"));
  f.onEndEdit.addListener(passTo("note"));
  f.setText("hello");
  // The bound listener logs before the subscriber, although the subscriber was added first in
  // makeField. The end event stays silent because the field never had the focus.
  EXPECT_EQ(calls->take(), (Calls{"hello", "changed:hello"}));
  f.setText("hello");
  EXPECT_EQ(calls->take(), Calls{});
  f.setText("");
  EXPECT_EQ(calls->take(), (Calls{"", "changed:"}));
  EXPECT_TRUE(f.placeholder->activeSelf());
}

TEST_F(InputFieldTest, HiddenOrUninteractableFieldsLoseOrRefuseFocus) {
  InputField& a = makeField("a");
  a.activateInputField();
  a.insertText("x");
  calls->take();
  // Hiding the field ends its edit at once: the focus and the log are checked without a frame in
  // between.
  a.node().setActive(false);
  EXPECT_EQ(InputField::focused(scene), nullptr);
  EXPECT_EQ(calls->take(), Calls{"end:x"});
  a.activateInputField();
  EXPECT_EQ(InputField::focused(scene), nullptr) << "a hidden field cannot take focus";

  InputField& b = makeField("b");
  b.interactable = false;
  b.activateInputField();
  EXPECT_EQ(InputField::focused(scene), nullptr);
}

TEST_F(InputFieldTest, AFieldShownReadyForTypingSubmitsOnEnterAndShowsItsCaret) {
  Node& popup = scene.root().createChild("popup");
  InputField& f = makeField("f");
  f.node().setParent(popup);
  f.focusWhenShown = true;
  f.onSubmit.addListener(passTo("note"));
  TextView& view = showIn(f);
  Node& caret = barIn(view, "caret");
  f.caret = caret;
  // focusWhenShown acts when the field goes from hidden to shown, so the popup is hidden first.
  // The field sits inside the popup, and showing the parent must be enough.
  popup.setActive(false);
  app.step();
  EXPECT_FALSE(caret.activeSelf()) << "no caret without the focus";

  popup.setActive(true);
  ASSERT_TRUE(f.isFocused()) << "shown, the field has the focus: typing needs no tap first";
  EXPECT_TRUE(caret.activeSelf());
  EXPECT_FLOAT_EQ(caret.anchoredPosition().x, 0.0f) << "an empty left-aligned text: the caret at the left edge";

  // The text is empty, so there is nothing to delete, yet the key still counts as taken and is not
  // passed on.
  ASSERT_TRUE(InputField::pressKeyOnFocused(scene, Key::Backspace)) << "the field takes its editing keys";
  f.insertText("Mia");
  app.step();
  const float atEnd = caret.anchoredPosition().x;
  // The letters have different widths, so the caret position is only bounded: above one font size
  // and below three.
  EXPECT_GT(atEnd, 40.0f) << "three letters of 40 units stand between the edge and the caret";
  EXPECT_LT(atEnd, 120.0f);
  EXPECT_TRUE(InputField::pressKeyOnFocused(scene, Key::Left));
  app.step();
  EXPECT_GT(caret.anchoredPosition().x, 0.0f);
  EXPECT_LT(caret.anchoredPosition().x, atEnd) << "the caret follows Left";

  EXPECT_FALSE(InputField::pressKeyOnFocused(scene, Key::Escape))
      << "Escape is not an editing key: the screens hear it";
  EXPECT_TRUE(f.isFocused());
  calls->take();
  EXPECT_TRUE(InputField::pressKeyOnFocused(scene, Key::Enter));
  EXPECT_EQ(calls->take(), (Calls{"Mia", "end:Mia"})) << "Enter submits, then the edit ends";
  EXPECT_FALSE(caret.activeSelf());
  EXPECT_FALSE(InputField::pressKeyOnFocused(scene, Key::Enter)) << "no field has the focus any more";

  // Enter ended the edit while the popup stayed open. Hiding and showing it again is what brings
  // the focus back.
  popup.setActive(false);
  popup.setActive(true);
  EXPECT_TRUE(f.isFocused()) << "shown again, it takes the focus again";
}

// The caret moves and deletes whole letters in the text's order, whatever the script or its direction.
TEST_F(InputFieldTest, CaretAndDeletionGoByLettersInTheTextsOrder) {
  struct Case {
    const char* text;
    int moves;            // caret moves from the end before the deletion (negative: towards the start)
    bool forward;         // Delete instead of Backspace
    const char* expected;
  };
  // Every row starts with the caret at the end. In the Devanagari row one step back stands before
  // the last letter, and a single Backspace then removes the four code points of the conjunct
  // together. In the flag row Delete takes the second flag and leaves the first whole.
  const Case cases[] = {
      {"Mia \U0001F44B\U0001F3FD", 0, false, "Mia "},                   // an emoji with its skin tone
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467!", -1, false, "!"},  // a family sequence is one letter
      {"\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7", -1, true, "\U0001F1EF\U0001F1F5"},  // one flag of two
      {"Zoe\u0308", 0, false, "Zo"},                                        // a letter with its mark
      {"\u092A\u094D\u0930\u093F\u092F\u093E", -1, false, "\u092F\u093E"},  // a Devanagari conjunct
      {"\u0645\u062D\u0645\u062F", -3, false, "\u062D\u0645\u062F"},    // Arabic: the first letter in the text
      {"\u0645\u062D\u0645\u062F", -4, true, "\u062D\u0645\u062F"},     // from the start, Delete takes it too
  };
  InputField& f = makeField("f");
  f.activateInputField();
  for (const Case& c : cases) {
    // One field serves all the rows, so setting the text must also bring the caret back to the end
    // from wherever the previous row left it.
    f.setTextWithoutNotify(c.text);
    f.moveCaret(c.moves);
    if (c.forward) {
      f.deleteForward();
    } else {
      f.backspace();
    }
    EXPECT_EQ(f.text(), c.expected) << c.text;
  }
}

// An input method's composition shows at the caret, underlined, and becomes text only when it is committed.
TEST_F(InputFieldTest, CompositionShowsUnderlinedUntilItIsCommitted) {
  InputField& f = makeField("f");
  TextView& view = showIn(f);
  Node& underline = barIn(view, "composing");
  f.compositionUnderline = underline;
  f.activateInputField();
  f.insertText("Mi");
  calls->take();

  f.setComposition("\u3055\u304F", 3);
  app.step();
  EXPECT_EQ(f.text(), "Mi") << "composing is not typing";
  EXPECT_EQ(view.text(), "Mi\u3055\u304F") << "but it shows at the caret";
  EXPECT_TRUE(underline.activeSelf());
  EXPECT_NEAR(underline.anchoredPosition().x, view.caretOffset(2), 1e-3f) << "from the caret";
  // caretOffset counts bytes of UTF-8: "Mi" takes 2, and the two composed characters take 3 each,
  // so the composed part runs from 2 to 8.
  EXPECT_NEAR(underline.sizeDelta().x, view.caretOffset(8) - view.caretOffset(2), 1e-3f) << "under the composed part";
  EXPECT_GT(underline.sizeDelta().x, 40.0f);
  EXPECT_EQ(calls->take(), Calls{}) << "and raises nothing";

  // The committed text takes the place of the composition instead of following it, and only this
  // step raises a change event.
  f.insertText("\u685C");  // the input method commits its choice
  app.step();
  EXPECT_EQ(f.text(), "Mi\u685C");
  EXPECT_EQ(view.text(), "Mi\u685C");
  EXPECT_FALSE(underline.activeSelf());
  EXPECT_EQ(calls->take(), Calls{"changed:Mi\u685C"});

  f.setComposition("x", 1);
  f.setComposition("", 0);  // the input method gave up
  app.step();
  EXPECT_EQ(view.text(), "Mi\u685C");
  EXPECT_FALSE(underline.activeSelf());
  f.setComposition("y", 1);
  f.deactivateInputField();
  // No frame runs after the deactivation, so the view must drop the composed "y" immediately.
  EXPECT_EQ(view.text(), "Mi\u685C") << "ending the edit drops the composition";
}

}  // namespace
}  // namespace letrova
