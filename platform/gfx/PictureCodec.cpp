#include "platform/gfx/PictureCodec.h"
#include "platform/gfx/CodecLibraries.h"

#include "platform/gfx/ExifOrientation.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureScaling.h"
#include "platform/gfx/PngEncoder.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace letrova::gfx {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

[[noreturn]] void fail(const std::string& name, const std::string& what) {
  throw GfxError("picture '" + name + "': " + what);
}

// Refuses a picture whose header asks for more than the limit before anything is allocated for it.
void checkSize(const std::string& name, std::uint64_t width, std::uint64_t height, std::size_t maxPixels,
               const std::string& note = {}) {
  if (width == 0 || height == 0) {
    fail(name, "the header announces an empty picture");
  }
  const std::uint64_t pixels = width * height;
  if (pixels > maxPixels || pixels > std::numeric_limits<std::size_t>::max() / 4) {
    fail(name, "the header announces " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, more than the limit of " + std::to_string(maxPixels) + " pixels" + note);
  }
}

// The size a picture is decoded to: itself, or with DecodeOptions::maxSide the size that fits it. A picture to be
// scaled may announce many times the memory limit, but not absurdly many.
PictureSize scaledTarget(const std::string& name, std::uint64_t width, std::uint64_t height,
                         const DecodeOptions& options) {
  if (width == 0 || height == 0) {
    fail(name, "the header announces an empty picture");
  }
  if (options.maxSide <= 0 ||
      (width <= static_cast<std::uint64_t>(options.maxSide) && height <= static_cast<std::uint64_t>(options.maxSide))) {
    return {static_cast<int>(std::min<std::uint64_t>(width, std::numeric_limits<int>::max())),
            static_cast<int>(std::min<std::uint64_t>(height, std::numeric_limits<int>::max()))};
  }
  const std::uint64_t limit = static_cast<std::uint64_t>(options.maxPixels) * DecodeOptions::kScaledSourceFactor;
  if (width > std::numeric_limits<std::uint32_t>::max() / 2 || height > std::numeric_limits<std::uint32_t>::max() / 2 ||
      width * height > limit) {
    fail(name, "the header announces " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, more than the " + std::to_string(limit) + " pixels a picture scaled on load may have");
  }
  return fitWithin(static_cast<int>(width), static_cast<int>(height), options.maxSide);
}

DecodedPicture scaleDown(DecodedPicture picture, PictureSize target) {
  RowDownscaler scaler({picture.width, picture.height}, target);
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) {
    scaler.addRow(picture.rgba.data() + stride * static_cast<std::size_t>(y));
  }
  return {target.width, target.height, scaler.finish()};
}

struct SpngDeleter {
  void operator()(spng_ctx* ctx) const { spng().spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

struct TjDeleter {
  void operator()(void* handle) const { turboJpeg().tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

bool isTruncation(int spngError) { return spngError == SPNG_EOF || spngError == SPNG_IO_EOF; }

std::string spngMessage(int error) {
  return std::string(spng().spng_strerror(error)) + " (libspng error " + std::to_string(error) + ")";
}

}  // namespace

PictureCodec::Format PictureCodec::sniff(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    return Format::Png;
  }
  if (bytes.size() >= kJpegSignature.size() &&
      std::equal(kJpegSignature.begin(), kJpegSignature.end(), bytes.begin())) {
    return Format::Jpeg;
  }
  return Format::Unknown;
}

namespace {

// The decoder stops once the compressed stream ends, before the checksum of the chunk that holds its end; reading
// the chunks after the pixels checks it, so a damaged file is refused instead of shown. A file that simply ends
// after its pixels (no end chunk) is still taken, as picture viewers take it.
template <class Fail>
void readToTheEnd(spng_ctx* ctx, const Fail& fail) {
  if (int err = spng().spng_decode_chunks(ctx); err != 0 && !isTruncation(err)) {
    fail(err);
  }
}

}  // namespace

DecodedPicture PictureCodec::decodePng(std::span<const std::uint8_t> bytes, const std::string& name,
                                       const DecodeOptions& options) {
  SpngContext ctx(spng().spng_ctx_new(0));
  if (!ctx) {
    fail(name, "cannot create a PNG decoder");
  }
  // Ancillary chunks (text, ICC profiles) are capped so that a hostile file cannot make us hold megabytes of them.
  spng().spng_set_chunk_limits(ctx.get(), 4u * 1024u * 1024u, 16u * 1024u * 1024u);
  spng().spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

  spng_ihdr ihdr{};
  if (int err = spng().spng_get_ihdr(ctx.get(), &ihdr); err != 0) {
    fail(name, isTruncation(err) ? "truncated PNG data (the header is incomplete)"
                                 : "unreadable PNG header: " + spngMessage(err));
  }
  const PictureSize target = scaledTarget(name, ihdr.width, ihdr.height, options);
  const bool scales = target.width != static_cast<int>(ihdr.width) || target.height != static_cast<int>(ihdr.height);
  // Interlaced rows come pass by pass, so only a picture read whole can be scaled after it was read.
  const bool rowByRow = scales && ihdr.interlace_method == SPNG_INTERLACE_NONE;
  if (!rowByRow) {
    checkSize(name, ihdr.width, ihdr.height, options.maxPixels,
              scales ? " (an interlaced PNG is read whole before it is scaled down)" : "");
  }

  std::size_t size = 0;
  if (int err = spng().spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); err != 0) {
    fail(name, "unsupported PNG layout: " + spngMessage(err));
  }
  auto failDecode = [&](int err) {
    fail(name, isTruncation(err) ? "truncated PNG data (the pixel data ends early)"
                                 : "corrupt PNG data: " + spngMessage(err));
  };
  DecodedPicture picture;
  picture.width = static_cast<int>(ihdr.width);
  picture.height = static_cast<int>(ihdr.height);
  if (rowByRow) {
    if (int err = spng().spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        err != 0) {
      failDecode(err);
    }
    RowDownscaler scaler({picture.width, picture.height}, target);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 4);
    for (int y = 0; y < picture.height; ++y) {
      if (int err = spng().spng_decode_row(ctx.get(), row.data(), row.size()); err != 0 && err != SPNG_EOI) {
        failDecode(err);
      }
      scaler.addRow(row.data());
    }
    readToTheEnd(ctx.get(), failDecode);
    return {target.width, target.height, scaler.finish()};
  }
  picture.rgba.resize(size);
  if (int err = spng().spng_decode_image(ctx.get(), picture.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); err != 0) {
    failDecode(err);
  }
  readToTheEnd(ctx.get(), failDecode);
  return scales ? scaleDown(std::move(picture), target) : picture;
}

DecodedPicture PictureCodec::decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name,
                                        const DecodeOptions& options) {
  TjHandle tj(turboJpeg().tjInitDecompress());
  if (!tj) {
    fail(name, "cannot create a JPEG decoder");
  }
  if (bytes.size() > std::numeric_limits<unsigned long>::max()) {
    fail(name, "JPEG data too large");
  }
  // libjpeg cannot tell a file that stops early from a damaged one; a missing end-of-image marker can.
  const bool hasEnd = bytes.size() >= 2 && bytes[bytes.size() - 2] == 0xFF && bytes[bytes.size() - 1] == 0xD9;
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (turboJpeg().tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                          &subsampling, &colorspace) != 0) {
    const std::string detail = turboJpeg().tjGetErrorStr2(tj.get());
    fail(name,
         hasEnd ? "unreadable JPEG header: " + detail : "truncated JPEG data (the header is incomplete): " + detail);
  }
  if ((width <= 0 || height <= 0) && !hasEnd) {
    // Stopping inside the tables is not an error to libjpeg: it pretends the file ended there.
    fail(name, "truncated JPEG data (the header is incomplete)");
  }
  const PictureSize target = scaledTarget(name, static_cast<std::uint64_t>(std::max(width, 0)),
                                          static_cast<std::uint64_t>(std::max(height, 0)), options);
  // The DCT can scale by eighths while it decodes: the smallest scale that is still at least the target's size
  // costs least, and the area average takes it the rest of the way.
  PictureSize decoded{width, height};
  int factorCount = 0;
  const tjscalingfactor* factors = turboJpeg().tjGetScalingFactors(&factorCount);
  for (int i = 0; factors != nullptr && i < factorCount; ++i) {
    const tjscalingfactor factor = factors[i];
    const PictureSize scaled{TJSCALED(width, factor), TJSCALED(height, factor)};
    if (scaled.width >= target.width && scaled.height >= target.height && scaled.width <= decoded.width &&
        scaled.height <= decoded.height) {
      decoded = scaled;
    }
  }
  checkSize(name, static_cast<std::uint64_t>(decoded.width), static_cast<std::uint64_t>(decoded.height),
            options.maxPixels, decoded.width != width ? " (decoded at a smaller scale)" : "");

  DecodedPicture picture;
  picture.width = decoded.width;
  picture.height = decoded.height;
  picture.rgba.resize(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4u);
  const int rc = turboJpeg().tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), picture.rgba.data(),
                               decoded.width, 0, decoded.height, TJPF_RGBA, TJFLAG_ACCURATEDCT);
  if (rc != 0) {
    const std::string detail = turboJpeg().tjGetErrorStr2(tj.get());
    if (turboJpeg().tjGetErrorCode(tj.get()) == TJERR_FATAL) {
      fail(name, "corrupt JPEG data: " + detail);
    }
    // libjpeg only warns about a file that stops early and fills the rest with grey; without the end
    // marker that is truncation, with it a harmless warning of the kind some cameras provoke.
    if (!hasEnd) {
      fail(name, "truncated JPEG data (no end-of-image marker): " + detail);
    }
  }
  if (decoded.width != target.width || decoded.height != target.height) {
    picture = scaleDown(std::move(picture), target);
  }
  return applyOrientation(std::move(picture), jpegExifOrientation(bytes));
}

std::vector<std::uint8_t> PictureCodec::encodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                  const std::string& name, int threads) {
  PngEncodeOptions options;
  options.threads = threads;
  return PngEncoder::encode(width, height, rgba, name, options);
}

}  // namespace letrova::gfx
