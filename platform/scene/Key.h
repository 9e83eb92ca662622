#pragma once

// The keys the app reacts to outside of text (text itself arrives as typed strings): the editing keys of an input
// field and the shortcuts of the screens. The window maps its keyboard to them; the driver's "key" command names
// them.
//
// A key press is a key with the modifiers held (KeyPress). The shortcuts that have a name of their own arrive as
// that name, not as their chord, whichever way they were typed (shortcutOf):
//
//   Ctrl+Z               undo         Ctrl+C   copy
//   Ctrl+Shift+Z, Ctrl+Y redo         Ctrl+V   paste
//                                      Ctrl+D   duplicate
//
// Any other chord keeps its key and modifiers: Shift+Left is Left with shiftHeld(), Ctrl+Q the letter q with Ctrl.

#include <optional>
#include <string>
#include <string_view>

namespace letrova {

enum class Key {
  Enter,
  Escape,
  Delete,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Tab,
  Letter,  // a letter or digit key, KeyPress::letter says which
  // Shortcuts with a name of their own.
  Undo,
  Redo,
  Copy,
  Paste,
  Duplicate,
};

// The modifier keys held, as bits.
enum KeyModifier : unsigned {
  kNoModifier = 0,
  kShiftModifier = 1,
  kCtrlModifier = 2,
  kAltModifier = 4,
};

struct KeyPress {
  Key key = Key::Enter;
  unsigned modifiers = kNoModifier;
  // For Key::Letter: the lower-case letter or the digit.
  char letter = 0;

  KeyPress() = default;
  // A key with nothing held (the plain keys of an input field).
  KeyPress(Key k) : key(k) {}  // NOLINT(google-explicit-constructor): a key is a press of it
  KeyPress(Key k, unsigned mods, char l = 0) : key(k), modifiers(mods), letter(l) {}

  bool shiftHeld() const { return (modifiers & kShiftModifier) != 0; }
  bool ctrlHeld() const { return (modifiers & kCtrlModifier) != 0; }
  bool altHeld() const { return (modifiers & kAltModifier) != 0; }
  bool operator==(const KeyPress&) const = default;
};

// The key's name as the driver writes it ("enter", "escape", "delete", "backspace", "left", "right", "up", "down",
// "tab", "undo", "redo", "copy", "paste", "duplicate"; "letter" for Key::Letter).
std::string_view keyName(Key key);
// The key of a name (the names above, without "letter"), or nullopt.
std::optional<Key> keyFromName(std::string_view name);

// The press as a named shortcut when its chord is one (the table above), else as it is.
KeyPress shortcutOf(const KeyPress& press);
// A press from its driver name: a key name, a letter or digit, each optionally after modifiers joined by "+"
// ("ctrl+d", "shift+left", "ctrl+shift+z", "alt+tab"); case does not matter. Shortcut chords come back as their
// shortcut. Nothing for a name it cannot read.
std::optional<KeyPress> keyPressFromName(std::string_view name);
// The press as the driver writes it ("shift+left", "ctrl+q", "duplicate").
std::string keyPressName(const KeyPress& press);
// The modifiers of a name joined by "+" ("alt", "ctrl+shift"), or nothing for an unknown word.
std::optional<unsigned> modifiersFromName(std::string_view name);

}  // namespace letrova
