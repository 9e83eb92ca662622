/*
 * Turns component field values into text and JSON and parses them back from text. Single values,
 * colour lists and number vectors go through the parsers of ValueText.h and Color, while string
 * lists travel as JSON text. Input that cannot be parsed ends in badText, so a caller sees a
 * SceneError naming the expected form and not an empty or half-read value. Node paths are looked
 * up through the resolver the caller puts in TextContext.
 */
#include "platform/scene/FieldTraits.h"

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"

namespace letrova {

namespace {

// Being noreturn lets the fromText functions end with this call in place of a return value.
[[noreturn]] void badText(std::string_view expected, std::string_view text) {
  throw SceneError("expected " + std::string(expected) + ", got '" + std::string(text) + "'");
}

// The count must match exactly: with count 2, "1,2,3" throws as surely as "1,x" does. Callers can
// therefore index the result up to count - 1 without checking.
std::vector<float> floats(std::string_view text, std::size_t count, std::string_view expected) {
  const std::vector<std::string_view> parts = splitList(text);
  if (parts.size() != count) badText(expected, text);
  std::vector<float> out;
  for (std::string_view part : parts) {
    const std::optional<float> v = parseFloat(part);
    if (!v) badText(expected, text);
    out.push_back(*v);
  }
  return out;
}

}  // namespace

std::string jsonText(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

void setJsonString(Json& out, const std::string& value) { out = value; }
void setJsonNull(Json& out) { out = nullptr; }

void setJsonStrings(Json& out, const std::vector<std::optional<std::string>>& values) {
  // Assigning an array first makes an empty input come out as [] and drops whatever out held
  // before.
  out = Json::array();
  for (const auto& value : values) out.push_back(value ? Json(*value) : Json(nullptr));
}

void FieldTraits<std::string>::toJson(const std::string& v, Json& out) { out = v; }
void FieldTraits<bool>::toJson(bool v, Json& out) { out = v; }
void FieldTraits<int>::toJson(int v, Json& out) { out = v; }
void FieldTraits<float>::toJson(float v, Json& out) { out = v; }
void FieldTraits<Color>::toJson(const Color& v, Json& out) { out = v.toHex(); }
void FieldTraits<Vec2>::toJson(Vec2 v, Json& out) { out = Json::array({v.x, v.y}); }
void FieldTraits<Vec3>::toJson(Vec3 v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

std::string FieldTraits<std::vector<std::string>>::toText(const std::vector<std::string>& v) {
  return jsonText(Json(v));
}
void FieldTraits<std::vector<std::string>>::toJson(const std::vector<std::string>& v, Json& out) { out = Json(v); }

std::string componentTypeName(const std::type_info& type, const ComponentRegistry* registry) {
  if (registry) {
    // The lookup is by exact type, so a class derived from a registered one does not get its
    // base's name.
    if (const ComponentType* t = registry->find(std::type_index(type))) return t->name();
  }
  return type.name();
}

Node& resolveNodeText(std::string_view path, const TextContext& context) {
  if (!context.resolveNode) {
    throw SceneError("a reference ('" + std::string(path) + "') cannot be read here: no path resolver was given");
  }
  Node* node = context.resolveNode(path);
  if (!node) {
    throw SceneError("no node at path '" + std::string(path) + "'");
  }
  return *node;
}

bool FieldTraits<bool>::fromText(std::string_view text, const TextContext&) {
  if (const auto v = parseBool(text)) return *v;
  badText("true or false", text);
}

int FieldTraits<int>::fromText(std::string_view text, const TextContext&) {
  if (const auto v = parseInt(text)) return *v;
  badText("an integer", text);
}

float FieldTraits<float>::fromText(std::string_view text, const TextContext&) {
  if (const auto v = parseFloat(text)) return *v;
  badText("a number", text);
}

Color FieldTraits<Color>::fromText(std::string_view text, const TextContext&) {
  // Spaces are trimmed here, whereas the colour list below hands its parts to Color::parse just as
  // splitList returns them.
  if (const auto v = Color::parse(trimSpaces(text))) return *v;
  badText("a colour #RRGGBB or #RRGGBBAA", text);
}

std::string FieldTraits<std::vector<Color>>::toText(const std::vector<Color>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += v[i].toHex();
  }
  return out;
}

void FieldTraits<std::vector<Color>>::toJson(const std::vector<Color>& v, Json& out) {
  out = Json::array();
  for (const Color& c : v) out.push_back(c.toHex());
}

// One bad entry rejects the whole list, and the message quotes the full text, not just that entry.
std::vector<Color> FieldTraits<std::vector<Color>>::fromText(std::string_view text, const TextContext&) {
  std::vector<Color> out;
  for (std::string_view part : splitList(text)) {
    const auto c = Color::parse(part);
    if (!c) badText("colours #RRGGBB[AA] separated by ','", text);
    out.push_back(*c);
  }
  return out;
}

Vec2 FieldTraits<Vec2>::fromText(std::string_view text, const TextContext&) {
  const auto v = floats(text, 2, "two numbers 'x,y'");
  return {v[0], v[1]};
}

Vec3 FieldTraits<Vec3>::fromText(std::string_view text, const TextContext&) {
  const auto v = floats(text, 3, "three numbers 'x,y,z'");
  return {v[0], v[1], v[2]};
}

std::vector<std::string> FieldTraits<std::vector<std::string>>::fromText(std::string_view text, const TextContext&) {
  // With exceptions switched off, malformed JSON comes back as a discarded value, so it is
  // reported by the same SceneError as well-formed JSON of the wrong shape. For example [] gives
  // an empty vector, while {"a":1} fails the array test and ["a",1] fails at its second item.
  const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) badText("a JSON array of strings", text);
  std::vector<std::string> out;
  for (const Json& item : parsed) {
    if (!item.is_string()) badText("a JSON array of strings", text);
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace letrova
