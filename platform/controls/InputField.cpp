/*
 * Edits UTF-8 text at a byte caret and mirrors it into a text view, a placeholder, a caret bar and
 * a composition underline. Focus is one weak slot in the scene's context, and the static calls
 * find the field to edit through it. An edit changes m_text and m_caret together, then goes
 * through changed(), which refreshes the view before raising the event. Most edits leave the caret
 * bar alone; the per-frame updateCaret() moves it. Offsets into m_text must stay on letter
 * boundaries, so steps and cuts go through the gfx letter functions.
 */
#include "platform/controls/InputField.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gfx/Graphemes.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/TextView.h"

namespace letrova {

namespace {

// The one focused field of a scene, in its context. A weak reference, so a destroyed field can never be edited.
struct FocusedField {
  Ref<InputField> field;
};

// Returned by reference, so assigning or resetting the result changes the scene's own slot.
Ref<InputField>& focusSlot(const Scene& scene) { return scene.context().get<FocusedField>().field; }

// The number of letters (grapheme clusters) of UTF-8 text.
std::size_t countLetters(std::string_view text) { return gfx::letterBoundaries(text).size() - 1; }

// The first count letters of text.
std::string_view leadingLetters(std::string_view text, std::size_t count) {
  // The boundaries include both ends of the text: "ab" gives 0, 1, 2. Hence the last index equals
  // the letter count, and clamping to it returns the whole text when count is larger.
  const std::vector<std::size_t> bounds = gfx::letterBoundaries(text);
  return text.substr(0, bounds[std::min(count, bounds.size() - 1)]);
}

}  // namespace

void InputField::setText(std::string text) {
  // The cut is a view into text's own buffer, so it is copied into a new string before text is
  // replaced.
  if (characterLimit > 0) text = std::string(leadingLetters(text, static_cast<std::size_t>(characterLimit)));
  // Compared before the move empties text. The caret goes to the end even when the text is the
  // same, but only a difference refreshes the view and raises the event.
  const bool differs = text != m_text;
  m_text = std::move(text);
  m_caret = m_text.size();
  if (differs) changed(true);
}

void InputField::setTextWithoutNotify(std::string text) {
  if (characterLimit > 0) text = std::string(leadingLetters(text, static_cast<std::size_t>(characterLimit)));
  const bool differs = text != m_text;
  m_text = std::move(text);
  m_caret = m_text.size();
  if (differs) changed(false);
}

InputField* InputField::focused(const Scene& scene) { return focusSlot(scene).get(); }

void InputField::clearFocus(const Scene& scene) {
  if (InputField* f = focused(scene)) f->deactivateInputField();
}

bool InputField::isFocused() const { return focused(scene()) == this; }

void InputField::activateInputField() {
  if (!interactable || !isShown() || isFocused()) return;
  // The previous field ends its edit, with its onEndEdit handlers, before this one takes the slot.
  clearFocus(scene());
  focusSlot(scene()) = Ref<InputField>(this);
  m_caret = m_text.size();
  updateCaret();
}

void InputField::deactivateInputField() {
  if (!isFocused()) return;
  // The slot is emptied first, so the caret updates below hide the bars, and a handler of
  // onEndEdit already finds this field without focus.
  focusSlot(scene()).reset();
  if (!m_composition.empty()) setComposition({}, 0);
  updateCaret();
  onEndEdit.fire(m_text);
}

void InputField::insertText(const std::string& typed) {
  // Committed text replaces what the input method was composing.
  m_composition.clear();
  m_compositionCursor = 0;
  // Only the letters already in the text count against the limit; the composition was never part
  // of it.
  const std::string accepted = filterTyped(typed, countLetters(m_text));
  if (accepted.empty()) return;
  m_text.insert(m_caret, accepted);
  m_caret += accepted.size();
  changed(true);
}

void InputField::backspace() {
  if (m_caret == 0) return;
  // Erases the whole cluster before the caret, which may be several bytes, and leaves the caret
  // where that cluster began.
  const std::size_t start = gfx::previousLetter(m_text, m_caret);
  m_text.erase(start, m_caret - start);
  m_caret = start;
  changed(true);
}

void InputField::deleteForward() {
  if (m_caret >= m_text.size()) return;
  m_text.erase(m_caret, gfx::nextLetter(m_text, m_caret) - m_caret);
  changed(true);
}

void InputField::moveCaret(int letters) {
  // One letter per turn; there is no bounds check here, so stopping at the ends rests on
  // previousLetter and nextLetter.
  for (; letters < 0; ++letters) m_caret = gfx::previousLetter(m_text, m_caret);
  for (; letters > 0; --letters) m_caret = gfx::nextLetter(m_text, m_caret);
}

void InputField::setComposition(std::string composing, std::size_t cursor) {
  if (composing == m_composition && cursor == m_compositionCursor) return;
  m_composition = std::move(composing);
  m_compositionCursor = std::min(cursor, m_composition.size());
  updateDisplay();
  updateCaret();
}

void InputField::submit() {
  if (multiLine) {
    insertText("\n");
    return;
  }
  // Fired while the field still has the focus: a handler that closes the field's popup ends the edit itself.
  onSubmit.fire(m_text);
  // Does nothing if an onSubmit handler already ended the edit, so onEndEdit fires once.
  deactivateInputField();
}

bool InputField::pressKey(Key key) {
  switch (key) {
    case Key::Enter:
      submit();
      return true;
    case Key::Backspace:
      // The key counts as taken even when nothing is deleted, as at the start of the text, so it
      // is not passed on.
      backspace();
      return true;
    case Key::Delete:
      deleteForward();
      return true;
    case Key::Left:
      moveCaret(-1);
      return true;
    case Key::Right:
      moveCaret(1);
      return true;
    case Key::Escape:
    case Key::Undo:  // a field has no undo of its own; the screens' shortcut is not its either
    case Key::Redo:
    case Key::Up:  // a single line: the screens' (they nudge the selected layer)
    case Key::Down:
    case Key::Tab:
    case Key::Letter:  // letters reach a field as typed text
    case Key::Copy:
    case Key::Paste:  // the window pastes text into a field itself
    case Key::Duplicate:
      return false;
  }
  return false;
}

bool InputField::pressKeyOnFocused(const Scene& scene, Key key) {
  InputField* f = focused(scene);
  return f && f->pressKey(key);
}

void InputField::typeText(const std::string& typed) {
  // The new text replaces the old one, so zero letters are present and the full limit is
  // available.
  std::string next = filterTyped(typed, 0);
  m_caret = next.size();
  if (next == m_text) return;
  m_text = std::move(next);
  changed(true);
}

bool InputField::typeIntoFocused(const Scene& scene, const std::string& typed) {
  InputField* f = focused(scene);
  if (!f) return false;
  f->typeText(typed);
  return true;
}

void InputField::onCreated() {
  // The "text" field is bound straight to m_text, past setText, so the caret and the view are
  // brought in line here.
  m_caret = m_text.size();
  updateDisplay();
  updateCaret();
}

void InputField::onShown() {
  updateCaret();
  if (focusWhenShown) activateInputField();
}

void InputField::onHidden() {
  deactivateInputField();
  updateCaret();
}

void InputField::onFrame() { updateCaret(); }

void InputField::onPointerClick(const PointerEvent&) { activateInputField(); }

std::string InputField::filterTyped(std::string_view typed, std::size_t presentLetters) const {
  std::string out;
  out.reserve(typed.size());
  for (char c : typed) {
    // Dropping single bytes is sound in UTF-8, where a line break's byte never occurs inside a
    // longer character.
    if (!multiLine && (c == '\n' || c == '\r')) continue;
    out.push_back(c);
  }
  if (characterLimit > 0) {
    const auto limit = static_cast<std::size_t>(characterLimit);
    // With a limit of 10, 8 letters leave room for 2. Text already over the limit, say 12, gives 0
    // instead of wrapping the unsigned subtraction.
    const std::size_t room = presentLetters >= limit ? 0 : limit - presentLetters;
    out = std::string(leadingLetters(out, room));
  }
  return out;
}

void InputField::changed(bool notify) {
  updateDisplay();
  if (!notify) return;
  onValueChanged.fire(m_text);
}

void InputField::updateCaret() {
  const bool shown = isShown() && isFocused();
  TextView* view = textView.get();
  if (Node* bar = caret.get()) {
    // Runs every frame, so each property is written only when it differs.
    if (bar->activeSelf() != shown) bar->setActive(shown);
    if (shown && view) {
      // Offsets here index the displayed text, with the composition inserted at m_caret. For
      // "abcd" with the caret at 2 and "xy" composed with cursor 1, the view shows "abxycd", the
      // bar stands at 3 and the underline runs from 2 to 4.
      const float x = view->caretOffset(m_caret + m_compositionCursor);
      if (bar->anchoredPosition().x != x) bar->setAnchoredPosition({x, bar->anchoredPosition().y});
    }
  }
  if (Node* line = compositionUnderline.get()) {
    const bool composing = shown && view && !m_composition.empty();
    if (line->activeSelf() != composing) line->setActive(composing);
    if (composing) {
      // Under the composed part, from its first to its last letter (either way round in right-to-left text).
      const float a = view->caretOffset(m_caret);
      const float b = view->caretOffset(m_caret + m_composition.size());
      const float left = std::min(a, b);
      const float width = std::abs(b - a);
      if (line->anchoredPosition().x != left) line->setAnchoredPosition({left, line->anchoredPosition().y});
      if (line->sizeDelta().x != width) line->setSizeDelta({width, line->sizeDelta().y});
    }
  }
}

void InputField::updateDisplay() {
  if (Node* p = placeholder.get()) p->setActive(m_text.empty() && m_composition.empty());
  if (TextView* view = textView.get()) {
    if (m_composition.empty()) {
      view->setText(m_text);
    } else {
      // The composition goes into a copy, so m_text holds committed text only.
      std::string shown = m_text;
      shown.insert(m_caret, m_composition);
      view->setText(std::move(shown));
    }
  }
}

void InputField::bind(ClassBuilder<InputField>& b) {
  b.field("text", &InputField::m_text);
  b.field("characterLimit", &InputField::characterLimit);
  b.field("multiLine", &InputField::multiLine);
  b.field("focusWhenShown", &InputField::focusWhenShown);
  b.field("interactable", &InputField::interactable);
  b.field("textView", &InputField::textView);
  b.field("placeholder", &InputField::placeholder);
  b.field("caret", &InputField::caret);
  b.field("compositionUnderline", &InputField::compositionUnderline);
  b.field("onValueChanged", &InputField::onValueChanged);
  b.field("onEndEdit", &InputField::onEndEdit);
  b.field("onSubmit", &InputField::onSubmit);
  b.operation("setText", &InputField::setText, {"text"});
  b.operation("activateInputField", &InputField::activateInputField);
  b.operation("deactivateInputField", &InputField::deactivateInputField);
  b.operation("insertText", &InputField::insertText, {"text"});
}

}  // namespace letrova
