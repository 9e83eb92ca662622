/*
 * Turns asset names into textures and fonts for one component registry, whose hooks hold the
 * resolvers the setters store. Both lookups settle the empty name first, then ask the resolver,
 * and report a GfxError or a null result as a SceneError that carries the name. Without a resolver
 * a font falls back to the shared cache, while a texture lookup fails.
 */
#include "platform/views/ViewAssets.h"

#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/GfxError.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

// A registry's resolvers, among its hooks.
struct Resolvers {
  ViewAssets::TextureResolver texture;
  ViewAssets::FontResolver font;
};

// Null without a registry or when neither setter has run on it. Setting one resolver leaves the
// other an empty function, so callers test the member as well as this pointer.
const Resolvers* resolversOf(const ComponentRegistry* registry) {
  return registry ? registry->hooks().find<Resolvers>() : nullptr;
}

// A bare file name: no folder separators, not "." or "..", not empty.
bool isBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

void ViewAssets::setTextureResolver(const ComponentRegistry& registry, TextureResolver resolver) {
  registry.hooks().get<Resolvers>().texture = std::move(resolver);
}

void ViewAssets::setFontResolver(const ComponentRegistry& registry, FontResolver resolver) {
  registry.hooks().get<Resolvers>().font = std::move(resolver);
}

gfx::TexturePtr ViewAssets::texture(const ComponentRegistry* registry, std::string_view name) {
  if (name.empty()) return nullptr;
  const Resolvers* resolvers = resolversOf(registry);
  if (!resolvers || !resolvers->texture) {
    throw SceneError("texture '" + std::string(name) + "' cannot be found: no texture resolver is set");
  }
  gfx::TexturePtr found;
  try {
    found = resolvers->texture(name);
  } catch (const gfx::GfxError& e) {
    throw SceneError("texture '" + std::string(name) + "': " + e.what());
  }
  if (!found) throw SceneError("texture '" + std::string(name) + "' cannot be found");
  return found;
}

gfx::FontPtr ViewAssets::font(const ComponentRegistry* registry, std::string_view name) {
  if (name.empty()) return defaultFont();
  gfx::FontPtr found;
  try {
    // A resolver replaces the cache lookup entirely: if it returns null, the cache is not tried
    // and the null check below throws.
    if (const Resolvers* resolvers = resolversOf(registry); resolvers && resolvers->font) {
      found = resolvers->font(name);
    } else if (std::filesystem::path(name).is_absolute()) {
      found = gfx::FontCache::shared().load(std::filesystem::path(name));
    } else {
      found = gfx::FontCache::shared().find(name);
    }
  } catch (const gfx::GfxError& e) {
    throw SceneError("font '" + std::string(name) + "': " + e.what());
  }
  if (!found) throw SceneError("font '" + std::string(name) + "' cannot be found in the font folders");
  return found;
}

gfx::FontPtr ViewAssets::defaultFont() { return gfx::FontCache::shared().defaultFont(); }

const std::shared_ptr<gfx::FontFallback>& ViewAssets::fontFallback() { return gfx::FontCache::shared().fallback(); }

ViewAssets::TextureResolver ViewAssets::folderTextureResolver(std::filesystem::path folder) {
  // Copies of the returned std::function share this map through the pointer, so a picture loaded
  // through one copy is found by the others.
  auto loaded = std::make_shared<std::map<std::string, gfx::TexturePtr, std::less<>>>();
  return [folder = std::move(folder), loaded](std::string_view name) -> gfx::TexturePtr {
    if (!isBareFileName(name)) return nullptr;
    if (auto it = loaded->find(name); it != loaded->end()) return it->second;
    const std::filesystem::path path = folder / std::string(name);
    std::error_code error;
    // The error_code overload makes a failed file check count as not found instead of throwing.
    // Misses are not stored, so a file added later is found on the next request.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    gfx::TexturePtr texture = gfx::Texture::loadFile(path);
    loaded->emplace(std::string(name), texture);
    return texture;
  };
}

}  // namespace letrova
