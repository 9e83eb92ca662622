#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Rgba8.h"

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace letrova::gfx {

class Texture;

// Pictures kept at the size they are drawn at: a texture drawn scaled, turned or between pixels is filtered into a
// picture of its box on the device-pixel grid once, and composited from there while it is drawn the same way again,
// also after a move by whole pixels (a background, a frame, a dragged sticker, a pattern inside a text layer). A few
// are kept per texture (one per way it is shown), dropped when its pixels change or it goes.
class DrawnPictureCache {
 public:
  // What decides the drawn picture.
  struct Way {
    Rgba8 tint;     // red, green and blue multiplied in (alpha is applied when compositing)
    int level = 0;  // the reduced copy sampled (see TextureSurfaceCache)
    Rect rect;      // the local rect the picture covers
    float fill = 1.0f;
    Affine2D device;   // local space to device pixels (rows downwards)
    bool pad = false;  // edges padded (an enlarged picture) rather than faded
  };
  struct Placed {
    cairo_surface_t* surface = nullptr;  // owned by the cache, valid until the next call for this texture
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  DrawnPictureCache() = default;
  DrawnPictureCache(const DrawnPictureCache&) = delete;
  DrawnPictureCache& operator=(const DrawnPictureCache&) = delete;
  ~DrawnPictureCache();

  // The texture drawn the given way, kept within `limit` (device pixels: the painter's extent); an empty surface when
  // nothing of it lands there. `source` is the texture's surface at way.level and tint.
  static Placed drawn(const Texture& texture, cairo_surface_t* source, const Way& way, const PixelRect& limit);
  // Drops what every texture keeps (each drops it the next time it is drawn).
  static void clearAll();

 private:
  struct Entry {
    Rgba8 tint;
    int level = 0;
    Rect rect;
    float fill = 1.0f;
    float a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
    bool pad = false;
    PixelRect box;  // relative to the whole-pixel part of the map
    cairo_surface_t* surface = nullptr;
    std::uint64_t lastUse = 0;
  };
  void clear();

  static constexpr std::size_t kMaxEntries = 4;
  std::uint64_t m_generation = 0;
  std::uint64_t m_epoch = 0;
  std::uint64_t m_useCounter = 0;
  std::vector<Entry> m_entries;
};

}  // namespace letrova::gfx
