/*
 * Maps keys to their text names and back through one table, so both directions agree; a new key
 * needs a row there.
 */
#include "platform/scene/Key.h"

#include <array>
#include <utility>

namespace letrova {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 6> kNames{{
    {Key::Enter, "enter"},
    {Key::Escape, "escape"},
    {Key::Delete, "delete"},
    {Key::Backspace, "backspace"},
    {Key::Left, "left"},
    {Key::Right, "right"},
}};

}  // namespace

std::string_view keyName(Key key) {
  for (const auto& [k, name] : kNames) {
    if (k == key) return name;
  }
  // Reached for a key without a row; keyFromName does not accept "?" back.
  return "?";
}

std::optional<Key> keyFromName(std::string_view name) {
  for (const auto& [k, n] : kNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

}  // namespace letrova
