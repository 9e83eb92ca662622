#pragma once

// The value types a registered field can have, and how each is written as text and JSON, read from text and
// redirected by clone(). FieldTraits<T> exists only for the supported types, so registering a field of any other
// type fails to compile.
//
// | type                       | name      | text                                  | JSON                  |
// |----------------------------|-----------|---------------------------------------|-----------------------|
// | std::string                | string    | as is                                 | string                |
// | bool                       | bool      | true / false (also True, False, 1, 0) | bool                  |
// | int                        | int       | decimal                               | number                |
// | float                      | float     | decimal or exponent, "." separator    | number                |
// | Color                      | color     | #RRGGBB or #RRGGBBAA (written RRGGBBAA)| string                |
// | std::vector<Color>         | color[]   | colours separated by ","              | array of strings      |
// | Vec2, Vec3                 | vec2/vec3 | "x,y" / "x,y,z"                       | array of numbers      |
// | std::vector<std::string>   | string[]  | a JSON array of strings               | array of strings      |
// | NodeRef                    | node      | path of the node ("" for none)        | path or null          |
// | Ref<T> (T a component)     | ref       | path of its node ("" for none)        | path or null          |
// | std::vector<NodeRef>       | node[]    | paths separated by ","                | array of paths/null   |
// | std::vector<Ref<T>>        | ref[]     | paths separated by ","                | array of paths/null   |
// | Event<Args...>             | event     | JSON array of listeners (Event.h)     | array of listeners    |
//
// Reading a reference from text needs a resolver from path to node (TextContext); a component reference takes
// the first component of type T on that node. Written paths are full paths from the scene root.
//
// JSON is only forward-declared here (nlohmann/json_fwd.hpp): every component's registration includes this header,
// and the JSON library's full header would cost each of them seconds of compiling. toJson writes into a value the
// caller holds; the few sources that build or read JSON include <nlohmann/json.hpp> themselves.

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/ValueText.h"

namespace letrova {

class ComponentRegistry;
class Component;

using Json = nlohmann::ordered_json;

// JSON text of a value. Texts from outside may hold bytes that are not UTF-8; they come out as U+FFFD instead of
// making the whole dump fail.
std::string jsonText(const Json& value, int indent = -1);

// Writers of JSON values for the toJson of traits defined in headers.
void setJsonString(Json& out, const std::string& value);
void setJsonNull(Json& out);
// An array of strings, null where an entry has none.
void setJsonStrings(Json& out, const std::vector<std::optional<std::string>>& values);

// What reading a field from text may need: how to find a node by path (the screen loader resolves paths its own
// way), and the registry, to name component types in messages and to find listener targets by type name.
struct TextContext {
  std::function<Node*(std::string_view path)> resolveNode;
  const ComponentRegistry* registry = nullptr;
};

// Original object to its copy, for clone(): references to keys are redirected to the values.
using ReferenceMap = std::unordered_map<const WeakTarget*, WeakTarget*>;

// The registered name of a component type, or its C++ name when registry is null or does not know it.
std::string componentTypeName(const std::type_info& type, const ComponentRegistry* registry);
// The node at path through the context's resolver; throws SceneError when there is no resolver or no such node.
Node& resolveNodeText(std::string_view path, const TextContext& context);

template <class T>
struct FieldTraits;

template <class T>
concept FieldValue = requires {
  FieldTraits<T>::kTypeName;
};

template <>
struct FieldTraits<std::string> {
  static constexpr std::string_view kTypeName = "string";
  static std::string toText(const std::string& v) { return v; }
  static void toJson(const std::string& v, Json& out);
  static std::string fromText(std::string_view text, const TextContext&) { return std::string(text); }
  static void remap(std::string&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<bool> {
  static constexpr std::string_view kTypeName = "bool";
  static std::string toText(bool v) { return v ? "true" : "false"; }
  static void toJson(bool v, Json& out);
  static bool fromText(std::string_view text, const TextContext&);
  static void remap(bool&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<int> {
  static constexpr std::string_view kTypeName = "int";
  static std::string toText(int v) { return std::to_string(v); }
  static void toJson(int v, Json& out);
  static int fromText(std::string_view text, const TextContext&);
  static void remap(int&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<float> {
  static constexpr std::string_view kTypeName = "float";
  static std::string toText(float v) { return formatFloat(v); }
  static void toJson(float v, Json& out);
  static float fromText(std::string_view text, const TextContext&);
  static void remap(float&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<Color> {
  static constexpr std::string_view kTypeName = "color";
  static std::string toText(const Color& v) { return v.toHex(); }
  static void toJson(const Color& v, Json& out);
  static Color fromText(std::string_view text, const TextContext&);
  static void remap(Color&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<std::vector<Color>> {
  static constexpr std::string_view kTypeName = "color[]";
  static std::string toText(const std::vector<Color>& v);
  static void toJson(const std::vector<Color>& v, Json& out);
  static std::vector<Color> fromText(std::string_view text, const TextContext&);
  static void remap(std::vector<Color>&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<Vec2> {
  static constexpr std::string_view kTypeName = "vec2";
  static std::string toText(Vec2 v) { return formatFloatList({v.x, v.y}); }
  static void toJson(Vec2 v, Json& out);
  static Vec2 fromText(std::string_view text, const TextContext&);
  static void remap(Vec2&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<Vec3> {
  static constexpr std::string_view kTypeName = "vec3";
  static std::string toText(Vec3 v) { return formatFloatList({v.x, v.y, v.z}); }
  static void toJson(Vec3 v, Json& out);
  static Vec3 fromText(std::string_view text, const TextContext&);
  static void remap(Vec3&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<std::vector<std::string>> {
  static constexpr std::string_view kTypeName = "string[]";
  static std::string toText(const std::vector<std::string>& v);
  static void toJson(const std::vector<std::string>& v, Json& out);
  static std::vector<std::string> fromText(std::string_view text, const TextContext&);
  static void remap(std::vector<std::string>&, const ReferenceMap&) {}
};

// References to nodes and components share these; T is Node or a component type.
template <class T>
struct ReferenceTraits {
  static std::string toText(const Ref<T>& v) {
    if constexpr (std::is_same_v<T, Node>) {
      return v ? v->path() : std::string();
    } else {
      return v ? v->node().path() : std::string();
    }
  }
  static void toJson(const Ref<T>& v, Json& out) {
    if (v) {
      setJsonString(out, toText(v));
    } else {
      setJsonNull(out);
    }
  }
  static Ref<T> fromText(std::string_view text, const TextContext& context) {
    text = trimSpaces(text);
    if (text.empty()) return {};
    Node& node = resolveNodeText(text, context);
    if constexpr (std::is_same_v<T, Node>) {
      return Ref<T>(node);
    } else {
      T* component = node.getComponent<T>();
      if (!component) {
        throw SceneError("node '" + node.path() + "' has no " + componentTypeName(typeid(T), context.registry));
      }
      return Ref<T>(component);
    }
  }
  static void remap(Ref<T>& v, const ReferenceMap& map) {
    if (!v) return;
    const auto it = map.find(static_cast<const WeakTarget*>(v.get()));
    if (it != map.end()) v = Ref<T>(static_cast<T*>(it->second));
  }
};

template <>
struct FieldTraits<NodeRef> : ReferenceTraits<Node> {
  static constexpr std::string_view kTypeName = "node";
  using Referenced = Node;
};

template <class T>
requires std::derived_from<T, Component>
struct FieldTraits<Ref<T>> : ReferenceTraits<T> {
  static constexpr std::string_view kTypeName = "ref";
  using Referenced = T;
};

template <class T>
requires std::derived_from<T, Node> || std::derived_from<T, Component>
struct FieldTraits<std::vector<Ref<T>>> {
  static constexpr std::string_view kTypeName = std::is_same_v<T, Node> ? "node[]" : "ref[]";
  using Referenced = T;
  static std::string toText(const std::vector<Ref<T>>& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      out += ReferenceTraits<T>::toText(v[i]);
    }
    return out;
  }
  static void toJson(const std::vector<Ref<T>>& v, Json& out) {
    std::vector<std::optional<std::string>> paths;
    for (const auto& r : v) paths.push_back(r ? std::optional(ReferenceTraits<T>::toText(r)) : std::nullopt);
    setJsonStrings(out, paths);
  }
  static std::vector<Ref<T>> fromText(std::string_view text, const TextContext& context) {
    std::vector<Ref<T>> out;
    for (std::string_view item : splitList(text)) out.push_back(ReferenceTraits<T>::fromText(item, context));
    return out;
  }
  static void remap(std::vector<Ref<T>>& v, const ReferenceMap& map) {
    for (auto& r : v) ReferenceTraits<T>::remap(r, map);
  }
};

}  // namespace letrova
