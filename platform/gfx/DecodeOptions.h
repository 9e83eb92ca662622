#pragma once

#include <cstddef>

namespace letrova::gfx {

// How a picture is decoded.
struct DecodeOptions {
  // The default limit of pixels held in memory for one decoded picture.
  static constexpr std::size_t kDefaultMaxPixels = 64u * 1024u * 1024u;
  // With maxSide set, how many times maxPixels a header may announce before it counts as absurd and is refused.
  static constexpr std::size_t kScaledSourceFactor = 16;

  // The most pixels the decoded picture may have in memory, checked against the header before anything is allocated.
  // Without maxSide the picture itself must be within it.
  std::size_t maxPixels = kDefaultMaxPixels;
  // > 0: a picture whose width or height is larger is scaled down on load, its aspect kept, so that neither side is
  // larger than this. Then it is not refused for its size alone: JPEG is decoded scaled (TurboJPEG's DCT scaling,
  // then an area average) and PNG row by row into the smaller picture, so memory stays within maxPixels; only a header
  // announcing more than kScaledSourceFactor x maxPixels pixels (or an interlaced PNG larger than maxPixels, which
  // cannot be read row by row) is refused.
  int maxSide = 0;
};

}  // namespace letrova::gfx
