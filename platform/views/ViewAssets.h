#pragma once

// Where views find the textures and fonts that the screen description names. The app sets a texture resolver
// (for instance the packaged assets folder) on its registry before it loads the screens; fonts are looked up in the
// shared font cache unless the app sets a resolver of its own. The resolvers belong to one registry, so that two
// assemblies (each with its own registry) never share a texture, which keeps caches of its drawing.

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/FontFallback.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class ComponentRegistry;

class ViewAssets {
 public:
  // A texture by name, or null when the resolver does not know the name.
  using TextureResolver = std::function<gfx::TexturePtr(std::string_view name)>;
  // A font by asset name or path, or null when the resolver does not know it.
  using FontResolver = std::function<gfx::FontPtr(std::string_view name)>;

  // Replaces registry's texture resolver; an empty function removes it (then every named texture is unknown).
  static void setTextureResolver(const ComponentRegistry& registry, TextureResolver resolver);
  // Replaces registry's font resolver; an empty function restores the shared font cache lookup.
  static void setFontResolver(const ComponentRegistry& registry, FontResolver resolver);

  // The texture called name through registry's resolver; "" is none. Throws SceneError naming the texture when it
  // cannot be found (also when there is no registry or it has no resolver).
  static gfx::TexturePtr texture(const ComponentRegistry* registry, std::string_view name);
  // The font called name (a file name in the font folders, or an absolute path) through registry's resolver, or
  // the shared font cache when there is none; "" is the default font. Throws SceneError naming the font when it
  // cannot be found.
  static gfx::FontPtr font(const ComponentRegistry* registry, std::string_view name);
  // The default font of text views; throws when it is not installed (the message lists the folders searched).
  static gfx::FontPtr defaultFont();
  // The fallback fonts of text views (the shared font cache's).
  static const std::shared_ptr<gfx::FontFallback>& fontFallback();

  // A resolver that loads pictures by file name from one folder, each once (later calls share the texture).
  // Names with a folder part or ".." are refused, so a name from outside cannot leave the folder.
  static TextureResolver folderTextureResolver(std::filesystem::path folder);
};

}  // namespace letrova
