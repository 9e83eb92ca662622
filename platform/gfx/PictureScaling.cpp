#include "platform/gfx/PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/GfxError.h"

namespace letrova::gfx {

namespace {

// The source pixels under one destination pixel along one axis, with the share of each (they add up to 1).
struct Span {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Span> spansFor(int source, int destination) {
  std::vector<Span> spans(static_cast<std::size_t>(destination));
  const double step = static_cast<double>(source) / destination;
  for (int d = 0; d < destination; ++d) {
    const double begin = d * step;
    const double end = std::min<double>(source, (d + 1) * step);
    Span& span = spans[static_cast<std::size_t>(d)];
    span.first = static_cast<int>(std::floor(begin));
    for (int s = span.first; s < source && s < end; ++s) {
      const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      span.weights.push_back(static_cast<float>(covered / step));
    }
  }
  return spans;
}

}  // namespace

PictureSize sizeToFit(int width, int height, int maxWidth, int maxHeight) {
  if (maxWidth <= 0 || maxHeight <= 0) {
    throw GfxError("picture scaling: the bounds " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight) +
                   " are not positive");
  }
  if (width <= maxWidth && height <= maxHeight) return {width, height};
  const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxWidth),
          std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxHeight)};
}

TexturePtr shrinkToFit(const TexturePtr& picture, int maxWidth, int maxHeight) {
  const int sw = picture->width();
  const int sh = picture->height();
  const PictureSize size = sizeToFit(sw, sh, maxWidth, maxHeight);
  if (size.width == sw && size.height == sh) return picture;
  const int dw = size.width;
  const int dh = size.height;

  // Across first (every source row to dw premultiplied pixels), then down.
  const std::vector<Span> across = spansFor(sw, dw);
  const std::vector<Span> down = spansFor(sh, dh);
  const std::uint8_t* in = picture->pixels().data();
  std::vector<float> rows(static_cast<std::size_t>(sh) * dw * 4, 0.0f);
  for (int y = 0; y < sh; ++y) {
    const std::uint8_t* row = in + static_cast<std::size_t>(y) * sw * 4;
    float* out = rows.data() + static_cast<std::size_t>(y) * dw * 4;
    for (int x = 0; x < dw; ++x) {
      const Span& span = across[static_cast<std::size_t>(x)];
      float r = 0, g = 0, b = 0, a = 0;
      for (std::size_t i = 0; i < span.weights.size(); ++i) {
        const std::uint8_t* p = row + static_cast<std::size_t>(span.first + static_cast<int>(i)) * 4;
        const float wa = span.weights[i] * p[3];
        r += wa * p[0];
        g += wa * p[1];
        b += wa * p[2];
        a += wa;
      }
      out[x * 4 + 0] = r;
      out[x * 4 + 1] = g;
      out[x * 4 + 2] = b;
      out[x * 4 + 3] = a;
    }
  }

  std::vector<std::uint8_t> result(static_cast<std::size_t>(dw) * dh * 4);
  for (int y = 0; y < dh; ++y) {
    const Span& span = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < dw; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (std::size_t i = 0; i < span.weights.size(); ++i) {
        const float* p = rows.data() + (static_cast<std::size_t>(span.first + static_cast<int>(i)) * dw + x) * 4;
        r += span.weights[i] * p[0];
        g += span.weights[i] * p[1];
        b += span.weights[i] * p[2];
        a += span.weights[i] * p[3];
      }
      std::uint8_t* out = result.data() + (static_cast<std::size_t>(y) * dw + x) * 4;
      // a is alpha x 255 here; the colours carry one more factor of alpha, taken out again.
      if (a <= 0.0f) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      const auto channel = [a](float premultiplied) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(premultiplied / a), 0L, 255L));
      };
      out[0] = channel(r);
      out[1] = channel(g);
      out[2] = channel(b);
      out[3] = static_cast<std::uint8_t>(std::clamp(std::lround(a), 0L, 255L));
    }
  }
  return Texture::fromPixels(dw, dh, std::move(result), picture->name());
}

}  // namespace letrova::gfx
