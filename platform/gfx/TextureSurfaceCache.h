#pragma once

#include "platform/gfx/Color.h"

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace letrova::gfx {

class Texture;

// The premultiplied Cairo surfaces the painter draws a texture from: the plain copy and a few tinted ones
// (a tint multiplies red, green and blue; Cairo cannot multiply a picture by a colour itself). They are rebuilt
// when the texture's generation moves on, so a texture that does not change costs one conversion in all.
class TextureSurfaceCache {
public:
    TextureSurfaceCache() = default;
    TextureSurfaceCache(const TextureSurfaceCache&) = delete;
    TextureSurfaceCache& operator=(const TextureSurfaceCache&) = delete;
    ~TextureSurfaceCache();

    // A surface of the texture with red, green and blue multiplied by tint (its alpha is ignored); the surface
    // stays owned by the cache and valid until the texture changes or is destroyed.
    static cairo_surface_t* surfaceFor(const Texture& texture, Rgba8 tint);

private:
    struct Entry {
        Rgba8 tint;
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUse = 0;
    };

    void clear();

    // Two views rarely show one picture in more than a couple of tints; a few entries avoid rebuilding every frame.
    static constexpr std::size_t kMaxEntries = 4;
    std::uint64_t m_generation = 0;
    std::uint64_t m_useCounter = 0;
    std::vector<Entry> m_entries;
};

} // namespace letrova::gfx
