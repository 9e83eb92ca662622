#pragma once

// Smaller copies of pictures, for lists that show many of them at once: a list item keeps a picture of the size it
// is shown at, not the full picture.

#include "platform/gfx/Texture.h"

namespace letrova::gfx {

// The size of a width x height picture scaled down to fit inside maxWidth x maxHeight, keeping its proportions;
// at least 1 x 1, and never larger than the picture. Throws GfxError when a bound is not positive.
struct PictureSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize sizeToFit(int width, int height, int maxWidth, int maxHeight);

// picture itself when it fits inside maxWidth x maxHeight already, else a new texture of sizeToFit's size with the
// same name, each pixel the area-weighted average of the source pixels it covers (in premultiplied alpha, so that
// clear pixels do not darken the edges of what is drawn). Throws GfxError when a bound is not positive.
[[nodiscard]] TexturePtr shrinkToFit(const TexturePtr& picture, int maxWidth, int maxHeight);

}  // namespace letrova::gfx
