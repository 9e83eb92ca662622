#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/geometry/Color.h"

namespace letrova {

// One argument of an operation called by name: a typed value or a text that the operation parses into the type of
// its parameter (the driver and the screen description pass text).
class Argument {
 public:
  using Value = std::variant<std::string, bool, int, float, Color, std::vector<Color>>;

  Argument(std::string text) : m_value(std::move(text)) {}
  Argument(const char* text) : m_value(std::string(text)) {}
  Argument(std::string_view text) : m_value(std::string(text)) {}
  Argument(bool value) : m_value(value) {}
  Argument(int value) : m_value(value) {}
  Argument(float value) : m_value(value) {}
  Argument(double value) : m_value(static_cast<float>(value)) {}
  Argument(Color value) : m_value(value) {}
  Argument(std::vector<Color> value) : m_value(std::move(value)) {}

  const Value& value() const { return m_value; }
  // True when the argument is a text.
  bool isText() const { return std::holds_alternative<std::string>(m_value); }
  // "string", "bool", "int", "float", "color" or "color[]".
  std::string_view typeName() const;
  // The value as text (the form a driver script would use).
  std::string text() const;

  // The value as a parameter of type T: the same type, an int for a float, a colour for a colour list, or a text
  // parsed as T. Throws SceneError saying what was expected and what was given.
  template <class T>
  T as() const;

 private:
  Value m_value;
};

extern template std::string Argument::as<std::string>() const;
extern template bool Argument::as<bool>() const;
extern template int Argument::as<int>() const;
extern template float Argument::as<float>() const;
extern template Color Argument::as<Color>() const;
extern template std::vector<Color> Argument::as<std::vector<Color>>() const;

// True for the types an operation parameter may have (after removing const and reference).
template <class T>
inline constexpr bool kIsArgumentType =
    std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, Color> || std::is_same_v<T, std::vector<Color>>;

}  // namespace letrova
