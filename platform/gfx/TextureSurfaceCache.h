#pragma once

#include "platform/gfx/Rgba8.h"

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace letrova::gfx {

class Texture;

// The premultiplied Cairo surfaces the painter draws a texture from: the plain copy, a few tinted ones (a tint
// multiplies red, green and blue; Cairo cannot multiply a picture by a colour itself) and their reduced levels
// (each half the size of the one before, box-filtered) for pictures drawn much smaller than they are, which
// bilinear sampling alone would alias. They are rebuilt when the texture's generation moves on, so a texture
// that does not change costs one conversion per tint and level in all.
class TextureSurfaceCache {
 public:
  TextureSurfaceCache() = default;
  TextureSurfaceCache(const TextureSurfaceCache&) = delete;
  TextureSurfaceCache& operator=(const TextureSurfaceCache&) = delete;
  ~TextureSurfaceCache();

  // A surface of the texture with red, green and blue multiplied by tint (its alpha is ignored), reduced
  // `level` times (level 0 is full size; a level past the 1 x 1 one gives that). The surface stays owned by
  // the cache and is valid until the texture changes or is destroyed, or until the next call for this texture.
  static cairo_surface_t* surfaceFor(const Texture& texture, Rgba8 tint, int level = 0);

 private:
  struct Entry {
    Rgba8 tint;
    int level = 0;
    cairo_surface_t* surface = nullptr;
    std::uint64_t lastUse = 0;
  };

  cairo_surface_t* find(Rgba8 tint, int level);
  void add(Rgba8 tint, int level, cairo_surface_t* surface);
  void clear();

  // A picture is rarely shown in more than a couple of tints and sizes at once.
  static constexpr std::size_t kMaxEntries = 8;
  std::uint64_t m_generation = 0;
  std::uint64_t m_useCounter = 0;
  std::vector<Entry> m_entries;
};

}  // namespace letrova::gfx
