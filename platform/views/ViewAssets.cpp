#include "platform/views/ViewAssets.h"

#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/GfxError.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

ViewAssets::TextureResolver& textureResolver() {
  // Per thread, as the screens an editor loads are drawn by the thread that loaded them.
  thread_local ViewAssets::TextureResolver resolver;
  return resolver;
}

ViewAssets::FontResolver& fontResolver() {
  thread_local ViewAssets::FontResolver resolver;
  return resolver;
}

// A bare file name: no folder separators, not "." or "..", not empty.
bool isBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

void ViewAssets::setTextureResolver(TextureResolver resolver) { textureResolver() = std::move(resolver); }

void ViewAssets::setFontResolver(FontResolver resolver) { fontResolver() = std::move(resolver); }

gfx::TexturePtr ViewAssets::texture(std::string_view name) {
  if (name.empty()) return nullptr;
  const TextureResolver& resolver = textureResolver();
  if (!resolver) {
    throw SceneError("texture '" + std::string(name) + "' cannot be found: no texture resolver is set");
  }
  gfx::TexturePtr found;
  try {
    found = resolver(name);
  } catch (const gfx::GfxError& e) {
    throw SceneError("texture '" + std::string(name) + "': " + e.what());
  }
  if (!found) throw SceneError("texture '" + std::string(name) + "' cannot be found");
  return found;
}

gfx::FontPtr ViewAssets::font(std::string_view name) {
  if (name.empty()) return defaultFont();
  gfx::FontPtr found;
  try {
    if (const FontResolver& resolver = fontResolver()) {
      found = resolver(name);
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
  auto loaded = std::make_shared<std::map<std::string, gfx::TexturePtr, std::less<>>>();
  return [folder = std::move(folder), loaded](std::string_view name) -> gfx::TexturePtr {
    if (!isBareFileName(name)) return nullptr;
    if (auto it = loaded->find(name); it != loaded->end()) return it->second;
    const std::filesystem::path path = folder / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    gfx::TexturePtr texture = gfx::Texture::loadFile(path);
    loaded->emplace(std::string(name), texture);
    return texture;
  };
}

}  // namespace letrova
