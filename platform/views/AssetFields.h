#pragma once

// Texture and font fields of views, for the registry (see platform/scene/FieldTraits.h):
//
// | type            | name    | text                                   | JSON           |
// |-----------------|---------|----------------------------------------|----------------|
// | gfx::TexturePtr | texture | the texture's name ("" for none)        | name or null   |
// | gfx::FontPtr    | font    | the font's asset name ("" for default)  | name or null   |
//
// Reading a name goes through ViewAssets. Cloning copies the pointer, so a clone shows the same texture.

#include <string>
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/FieldTraits.h"
#include "platform/views/ViewAssets.h"

namespace letrova {

template <>
struct FieldTraits<gfx::TexturePtr> {
  static constexpr std::string_view kTypeName = "texture";
  static std::string toText(const gfx::TexturePtr& v) { return v ? v->name() : std::string(); }
  static void toJson(const gfx::TexturePtr& v, Json& out) {
    if (v) {
      setJsonString(out, v->name());
    } else {
      setJsonNull(out);
    }
  }
  static gfx::TexturePtr fromText(std::string_view text, const TextContext& context) {
    return ViewAssets::texture(context.registry, trimSpaces(text));
  }
  static void remap(gfx::TexturePtr&, const ReferenceMap&) {}
};

template <>
struct FieldTraits<gfx::FontPtr> {
  static constexpr std::string_view kTypeName = "font";
  static std::string toText(const gfx::FontPtr& v) { return v ? v->name() : std::string(); }
  static void toJson(const gfx::FontPtr& v, Json& out) {
    if (v) {
      setJsonString(out, v->name());
    } else {
      setJsonNull(out);
    }
  }
  // "" keeps the view on the default font (a null font).
  static gfx::FontPtr fromText(std::string_view text, const TextContext& context) {
    text = trimSpaces(text);
    return text.empty() ? nullptr : ViewAssets::font(context.registry, text);
  }
  static void remap(gfx::FontPtr&, const ReferenceMap&) {}
};

}  // namespace letrova
