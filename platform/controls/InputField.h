#pragma once

// An editable text. A tap focuses the field; each scene keeps one focused field (focused(scene)), and the window's
// keyboard and the driver's "type" command edit whatever field that is. Editing happens at a caret (a byte offset
// into the UTF-8 text, always at the start of a letter: a grapheme cluster, so an emoji with its modifiers or a
// letter with its marks moves and deletes whole) in the text's logical order, and raises onValueChanged when the
// text changes; losing focus raises onEndEdit. Setting the text from code also raises onValueChanged when it changes.
//
// An input method's composition (setComposition: what is being composed, not yet typed) shows at the caret with the
// compositionUnderline bar under it, and is not part of text() until the input method commits it (insertText).
//
// The field does not draw: it puts its text into its text view, the placeholder node is active while the text
// is empty, and the caret node (a thin bar, optional) is active while the field has the focus, placed at the caret
// each frame. A field set to focusWhenShown takes the focus each time it is shown, so that a popup opens ready for
// typing.

#include <string>
#include <string_view>

#include "platform/scene/PointerHandlers.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Key.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Scene;
class TextView;

class InputField : public Component, public ClickHandler {
 public:
  // Taps are ignored and focus is refused while this is false.
  bool interactable = true;
  // The most letters (grapheme clusters: an emoji sequence or a letter with its marks is one) typing may produce; 0
  // for no limit.
  int characterLimit = 0;
  // When clear, typed line breaks are dropped and Enter submits; when set, Enter inserts a line break.
  bool multiLine = false;
  // Take the focus whenever the field is shown.
  bool focusWhenShown = false;
  // Shows the text.
  Ref<TextView> textView;
  // Shown while the text is empty.
  NodeRef placeholder;
  // Shown while the field has the focus, at the caret: its anchored x is set to the caret's distance from the
  // text view's left edge, so it belongs under the text view's node, anchored at its left (anchorMin.x = 0).
  NodeRef caret;
  // Shown under an input method's composition while there is one: its anchored x and width are set to the composed
  // part's, so, like the caret, it belongs under the text view's node, anchored at its left.
  NodeRef compositionUnderline;
  // Fired with the new text after every change (the bound calls, then the code handlers, as for the others).
  Event<const std::string&> onValueChanged;
  // Fired with the text when the field loses focus.
  Event<const std::string&> onEndEdit;
  // Fired with the text when Enter ends a single-line edit (before onEndEdit).
  Event<const std::string&> onSubmit;

  // ---- Text ----

  const std::string& text() const { return m_text; }
  // Replaces the text (cut to characterLimit) and puts the caret at its end; raises onValueChanged on a change.
  void setText(std::string text);
  // The same without raising anything.
  void setTextWithoutNotify(std::string text);

  // ---- Focus ----

  // The field of scene that the keyboard edits, or nullptr: each scene has its own. A field that is hidden or
  // destroyed loses focus.
  static InputField* focused(const Scene& scene);
  // Drops the focus of whichever field of scene has it (ending its edit); used when a tap lands outside every field.
  static void clearFocus(const Scene& scene);
  bool isFocused() const;
  // Makes this the focused field (the previous one ends its edit); refused while not interactable or not shown.
  void activateInputField();
  // Ends the edit: drops the focus and raises onEndEdit. Nothing happens when the field is not focused.
  void deactivateInputField();

  // ---- Editing (what the keyboard does) ----

  // Inserts text at the caret, as typed: line breaks are dropped in a single-line field, and what exceeds the
  // character limit is cut off. Raises onValueChanged when something was inserted.
  void insertText(const std::string& typed);
  // Deletes the letter before the caret.
  void backspace();
  // Deletes the letter after the caret.
  void deleteForward();
  // Moves the caret by a number of letters in the text's order (negative: towards its start), stopping at the ends.
  void moveCaret(int letters);
  // What an input method is composing, shown at the caret until it is committed (insertText) or ended (empty text),
  // with its own cursor at byte offset cursor into it. Changes nothing of text() and raises nothing.
  void setComposition(std::string composing, std::size_t cursor);
  const std::string& composition() const { return m_composition; }
  // Enter: a line break in a multi-line field; in a single-line field onSubmit fires and the edit ends.
  void submit();
  // An editing key (Enter, Backspace, Delete, Left, Right) on this field. False for a key it does not edit with.
  bool pressKey(Key key);
  // The same on the focused field; false when no field has the focus or it does not take the key (the window and
  // the driver then hand the key to the key handlers).
  static bool pressKeyOnFocused(const Scene& scene, Key key);
  // Replaces the whole text as if the user had typed it (the driver's "type"): the typing rules of insertText
  // apply and onValueChanged is raised once when the text changes. The field keeps its focus.
  void typeText(const std::string& typed);

  // Types into the focused field with typeText (the driver's "type" and a window keyboard's text go here).
  // False when no field has the focus.
  static bool typeIntoFocused(const Scene& scene, const std::string& typed);

  // The caret as a byte offset into text().
  std::size_t caretPosition() const { return m_caret; }

  static void bind(ClassBuilder<InputField>& b);

 protected:
  void onCreated() override;
  void onShown() override;
  void onHidden() override;
  void onFrame() override;
  void onPointerClick(const PointerEvent& pointer) override;

 private:
  // Applies the single-line and character-limit rules to typed text, given the letters already present.
  std::string filterTyped(std::string_view typed, std::size_t presentLetters) const;
  void changed(bool notify);
  void updateDisplay();
  void updateCaret();

  std::string m_text;
  std::size_t m_caret = 0;
  std::string m_composition;
  std::size_t m_compositionCursor = 0;
};

}  // namespace letrova
