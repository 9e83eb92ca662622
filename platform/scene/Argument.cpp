/*
 * Names, prints and converts an operation's argument by visiting its variant, with FieldTraits
 * supplying the type names, the text form and the parser.
 */
#include "platform/scene/Argument.h"

#include "platform/scene/FieldTraits.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

template <class T>
constexpr std::string_view nameOf() {
  return FieldTraits<T>::kTypeName;
}

}  // namespace

std::string_view Argument::typeName() const {
  return std::visit([](const auto& v) { return nameOf<std::decay_t<decltype(v)>>(); }, m_value);
}

std::string Argument::text() const {
  return std::visit([](const auto& v) { return FieldTraits<std::decay_t<decltype(v)>>::toText(v); }, m_value);
}

template <class T>
T Argument::as() const {
  // The exact type is tried first, so a text asked for as a string comes back unparsed.
  if (const T* same = std::get_if<T>(&m_value)) return *same;
  if (const std::string* text = std::get_if<std::string>(&m_value)) {
    return FieldTraits<T>::fromText(*text, TextContext{});
  }
  // An int widens to float, 3 to 3.0f, but a float given for an int reaches the throw.
  if constexpr (std::is_same_v<T, float>) {
    if (const int* i = std::get_if<int>(&m_value)) return static_cast<float>(*i);
  }
  if constexpr (std::is_same_v<T, std::vector<Color>>) {
    if (const Color* c = std::get_if<Color>(&m_value)) return {*c};
  }
  throw SceneError("expected " + std::string(nameOf<T>()) + ", got " + std::string(typeName()) + " " + text());
}

// Callers see only the declaration, so a type without a line here fails to link.
template std::string Argument::as<std::string>() const;
template bool Argument::as<bool>() const;
template int Argument::as<int>() const;
template float Argument::as<float>() const;
template Color Argument::as<Color>() const;
template std::vector<Color> Argument::as<std::vector<Color>>() const;

}  // namespace letrova
