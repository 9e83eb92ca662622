#include "platform/gfx/TextureSurfaceCache.h"

#include "platform/gfx/Texture.h"

#include <cairo.h>

#include <algorithm>

namespace letrova::gfx {

namespace {

// Exact rounding of a * b / 255 for bytes.
inline std::uint32_t mulDiv255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

cairo_surface_t* buildSurface(const Texture& texture, Rgba8 tint) {
    const int width = std::max(texture.width(), 1);
    const int height = std::max(texture.height(), 1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* src = texture.pixels().data();
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    for (int y = 0; y < texture.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < texture.width(); ++x, src += 4) {
            const std::uint32_t a = src[3];
            std::uint32_t r = mulDiv255(src[0], a);
            std::uint32_t g = mulDiv255(src[1], a);
            std::uint32_t b = mulDiv255(src[2], a);
            if (!white) {
                r = mulDiv255(r, tint.r);
                g = mulDiv255(g, tint.g);
                b = mulDiv255(b, tint.b);
            }
            // Cairo's ARGB32 is a native-endian 32-bit word with premultiplied channels.
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

TextureSurfaceCache::~TextureSurfaceCache() {
    clear();
}

void TextureSurfaceCache::clear() {
    for (Entry& entry : m_entries) {
        cairo_surface_destroy(entry.surface);
    }
    m_entries.clear();
}

cairo_surface_t* TextureSurfaceCache::surfaceFor(const Texture& texture, Rgba8 tint) {
    tint.a = 255;
    if (!texture.m_surfaceCache) {
        texture.m_surfaceCache = std::make_unique<TextureSurfaceCache>();
    }
    TextureSurfaceCache& cache = *texture.m_surfaceCache;
    if (cache.m_generation != texture.generation()) {
        cache.clear();
        cache.m_generation = texture.generation();
    }
    ++cache.m_useCounter;
    for (Entry& entry : cache.m_entries) {
        if (entry.tint == tint) {
            entry.lastUse = cache.m_useCounter;
            return entry.surface;
        }
    }
    if (cache.m_entries.size() >= kMaxEntries) {
        auto oldest = std::min_element(cache.m_entries.begin(), cache.m_entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        cairo_surface_destroy(oldest->surface);
        cache.m_entries.erase(oldest);
    }
    cache.m_entries.push_back({tint, buildSurface(texture, tint), cache.m_useCounter});
    return cache.m_entries.back().surface;
}

} // namespace letrova::gfx
