#include "platform/gfx/AlphaFromBackdrops.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/ParallelJobs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace letrova::gfx {

namespace {

static_assert(std::endian::native == std::endian::little, "the word tests below read pixels as little-endian words");

// 255 / alpha in 16.16 fixed point, so that a colour costs a multiplication instead of a division.
constexpr std::array<std::uint32_t, 256> kUnpremultiply = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t alpha = 1; alpha < 256; ++alpha) {
    table[alpha] = (255u * 65536u + alpha / 2) / alpha;
  }
  return table;
}();

constexpr std::size_t kMinPiecePixels = 64 * 1024;

void combineRange(std::span<const std::uint8_t> onBlack, std::span<const std::uint8_t> onWhite,
                  std::span<std::uint8_t> out) {
  constexpr std::uint32_t kColour = 0x00FFFFFFu;  // the r, g, b bytes of a pixel read as a little-endian word
  for (std::size_t i = 0; i < onBlack.size(); i += 4) {
    // Most pixels of a capture are fully clear or fully covered: both are told by a comparison of words.
    std::uint32_t black = 0;
    std::uint32_t white = 0;
    std::memcpy(&black, onBlack.data() + i, 4);
    std::memcpy(&white, onWhite.data() + i, 4);
    if (((black ^ white) & kColour) == 0) {
      black |= ~kColour;
      std::memcpy(out.data() + i, &black, 4);
      continue;
    }
    if ((black & kColour) == 0 && (white & kColour) == kColour) {
      std::memset(out.data() + i, 0, 4);
      continue;
    }
    // A channel brighter over black than over white is noise of rounding: it counts as opaque there.
    int clear = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      clear += std::max(0, int{onWhite[i + c]} - int{onBlack[i + c]});
    }
    const int alpha = 255 - (clear + 1) / 3;
    if (alpha == 0) {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
      continue;
    }
    const std::uint32_t scale = kUnpremultiply[static_cast<std::size_t>(alpha)];
    for (std::size_t c = 0; c < 3; ++c) {
      const std::uint32_t colour = (onBlack[i + c] * scale + 32768u) >> 16;
      out[i + c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(colour, 255));
    }
    out[i + 3] = static_cast<std::uint8_t>(alpha);
  }
}

}  // namespace

void alphaFromBackdrops(std::span<const std::uint8_t> onBlack, std::span<const std::uint8_t> onWhite,
                        std::span<std::uint8_t> out, int threads) {
  if (onBlack.size() != onWhite.size() || out.size() != onBlack.size() || onBlack.size() % 4 != 0) {
    throw GfxError("alpha from backdrops: " + std::to_string(onBlack.size()) + " and " +
                   std::to_string(onWhite.size()) + " bytes of renders for " + std::to_string(out.size()) +
                   " bytes of output");
  }
  // Pieces of whole pixels, each a fair amount of work.
  const std::size_t pixels = onBlack.size() / 4;
  const std::size_t pieces =
      std::clamp<std::size_t>(pixels / kMinPiecePixels, 1, static_cast<std::size_t>(workerThreads(threads)));
  const std::size_t piecePixels = (pixels + pieces - 1) / pieces;
  runParallelJobs(pieces, threads, [&](std::size_t piece, int) {
    const std::size_t begin = std::min(pixels, piece * piecePixels) * 4;
    const std::size_t count = std::min(pixels * 4, begin + piecePixels * 4) - begin;
    combineRange(onBlack.subspan(begin, count), onWhite.subspan(begin, count), out.subspan(begin, count));
  });
}

TexturePtr alphaFromBackdrops(const Texture& onBlack, const Texture& onWhite, std::string name, int threads) {
  if (onBlack.width() != onWhite.width() || onBlack.height() != onWhite.height()) {
    throw GfxError("alpha from backdrops: the render over black is " + std::to_string(onBlack.width()) + " x " +
                   std::to_string(onBlack.height()) + ", the one over white " + std::to_string(onWhite.width()) +
                   " x " + std::to_string(onWhite.height()));
  }
  std::vector<std::uint8_t> rgba(onBlack.pixels().size());
  alphaFromBackdrops(onBlack.pixels(), onWhite.pixels(), rgba, threads);
  return Texture::fromPixels(onBlack.width(), onBlack.height(), std::move(rgba), std::move(name));
}

}  // namespace letrova::gfx
