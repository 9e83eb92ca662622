#pragma once

// The keys the app reacts to outside of text (text itself arrives as typed strings): the editing keys of an input
// field and the shortcuts of the screens. The window maps its keyboard to them; the driver's "key" command names
// them.

#include <optional>
#include <string_view>

namespace letrova {

enum class Key { Enter, Escape, Delete, Backspace, Left, Right };

// The key's name as the driver writes it ("enter", "escape", "delete", "backspace", "left", "right").
std::string_view keyName(Key key);
// The key of a name (the names above), or nullopt.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace letrova
