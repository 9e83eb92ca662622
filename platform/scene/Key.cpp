/*
 * Translates key presses to and from the names the driver uses, and folds the editing chords into
 * named shortcuts. A name is lowered, split at its plus signs, matched against the two tables and
 * passed through shortcutOf, so a typed chord and a named one compare equal.
 */
#include "platform/scene/Key.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace letrova {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 15> kNames{{
    {Key::Enter, "enter"},
    {Key::Escape, "escape"},
    {Key::Delete, "delete"},
    {Key::Backspace, "backspace"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Tab, "tab"},
    {Key::Letter, "letter"},
    {Key::Undo, "undo"},
    {Key::Redo, "redo"},
    {Key::Copy, "copy"},
    {Key::Paste, "paste"},
    {Key::Duplicate, "duplicate"},
}};

// Searched by word only, so two words can share the ctrl bit; keyPressName writes the "ctrl" form.
constexpr std::array<std::pair<KeyModifier, std::string_view>, 4> kModifierNames{{
    {kCtrlModifier, "ctrl"},
    {kShiftModifier, "shift"},
    {kAltModifier, "alt"},
    {kCtrlModifier, "control"},
}};

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: std::tolower is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The parts are views into text, so the caller must keep that string alive. There is at least one
// part, and a trailing plus yields an empty last one: "ctrl+" gives "ctrl" and "".
std::vector<std::string_view> splitPlus(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t plus = text.find('+', at);
    parts.push_back(text.substr(at, plus == std::string_view::npos ? std::string_view::npos : plus - at));
    if (plus == std::string_view::npos) return parts;
    at = plus + 1;
  }
}

std::optional<unsigned> modifierOf(std::string_view word) {
  for (const auto& [bit, name] : kModifierNames)
    if (name == word) return bit;
  return std::nullopt;
}

}  // namespace

std::string_view keyName(Key key) {
  for (const auto& [k, name] : kNames) {
    if (k == key) return name;
  }
  return "?";
}

std::optional<Key> keyFromName(std::string_view name) {
  for (const auto& [k, n] : kNames) {
    // Letter is refused because the name alone does not say which letter was pressed.
    if (n == name && k != Key::Letter) return k;
  }
  return std::nullopt;
}

KeyPress shortcutOf(const KeyPress& press) {
  // Alt rules a shortcut out, so Ctrl+Alt+Z stays the letter z with both modifiers.
  if (press.key != Key::Letter || !press.ctrlHeld() || press.altHeld()) return press;
  const bool shift = press.shiftHeld();
  switch (press.letter) {
    case 'z':
      // The named press carries no modifiers, since the key alone now holds the meaning.
      return shift ? Key::Redo : Key::Undo;
    case 'y':
      return shift ? press : KeyPress(Key::Redo);
    case 'c':
      return shift ? press : KeyPress(Key::Copy);
    case 'v':
      return shift ? press : KeyPress(Key::Paste);
    case 'd':
      return shift ? press : KeyPress(Key::Duplicate);
    default:
      return press;
  }
}

// An empty name gives one empty word, which is no modifier, so the result is nullopt rather than
// kNoModifier.
std::optional<unsigned> modifiersFromName(std::string_view name) {
  const std::string text = lower(name);
  unsigned mods = kNoModifier;
  for (const std::string_view word : splitPlus(text)) {
    const std::optional<unsigned> bit = modifierOf(word);
    if (!bit) return std::nullopt;
    mods |= *bit;
  }
  return mods;
}

std::optional<KeyPress> keyPressFromName(std::string_view name) {
  const std::string text = lower(name);
  const std::vector<std::string_view> parts = splitPlus(text);
  unsigned mods = kNoModifier;
  // Every part but the last must be a modifier. "Ctrl+Shift+Z" collects 2 | 1 = 3, then the letter
  // z, and comes back as Redo with no modifiers.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::optional<unsigned> bit = modifierOf(parts[i]);
    if (!bit) return std::nullopt;
    mods |= *bit;
  }
  const std::string_view last = parts.back();
  if (last.size() == 1 && std::isalnum(static_cast<unsigned char>(last[0])))
    return shortcutOf(KeyPress(Key::Letter, mods, last[0]));
  const std::optional<Key> key = keyFromName(last);
  if (!key) return std::nullopt;
  return shortcutOf(KeyPress(*key, mods));
}

// The modifier order is fixed, so a press read from "shift+ctrl+q" is written "ctrl+shift+q".
std::string keyPressName(const KeyPress& press) {
  std::string out;
  if (press.ctrlHeld()) out += "ctrl+";
  if (press.shiftHeld()) out += "shift+";
  if (press.altHeld()) out += "alt+";
  if (press.key == Key::Letter)
    out += press.letter;
  else
    out += keyName(press.key);
  return out;
}

}  // namespace letrova
