#include "platform/gfx/PictureCodec.h"

#include "platform/gfx/GfxError.h"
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
void checkSize(const std::string& name, std::uint64_t width, std::uint64_t height, std::size_t maxPixels) {
  if (width == 0 || height == 0) {
    fail(name, "the header announces an empty picture");
  }
  const std::uint64_t pixels = width * height;
  if (pixels > maxPixels || pixels > std::numeric_limits<std::size_t>::max() / 4) {
    fail(name, "the header announces " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, more than the limit of " + std::to_string(maxPixels) + " pixels");
  }
}

struct SpngDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

bool isTruncation(int spngError) { return spngError == SPNG_EOF || spngError == SPNG_IO_EOF; }

std::string spngMessage(int error) {
  return std::string(spng_strerror(error)) + " (libspng error " + std::to_string(error) + ")";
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

DecodedPicture PictureCodec::decodePng(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::size_t maxPixels) {
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx) {
    fail(name, "cannot create a PNG decoder");
  }
  // Ancillary chunks (text, ICC profiles) are capped so that a hostile file cannot make us hold megabytes of them.
  spng_set_chunk_limits(ctx.get(), 4u * 1024u * 1024u, 16u * 1024u * 1024u);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

  spng_ihdr ihdr{};
  if (int err = spng_get_ihdr(ctx.get(), &ihdr); err != 0) {
    fail(name, isTruncation(err) ? "truncated PNG data (the header is incomplete)"
                                 : "unreadable PNG header: " + spngMessage(err));
  }
  checkSize(name, ihdr.width, ihdr.height, maxPixels);

  std::size_t size = 0;
  if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); err != 0) {
    fail(name, "unsupported PNG layout: " + spngMessage(err));
  }
  DecodedPicture picture;
  picture.width = static_cast<int>(ihdr.width);
  picture.height = static_cast<int>(ihdr.height);
  picture.rgba.resize(size);
  if (int err = spng_decode_image(ctx.get(), picture.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); err != 0) {
    fail(name, isTruncation(err) ? "truncated PNG data (the pixel data ends early)"
                                 : "corrupt PNG data: " + spngMessage(err));
  }
  return picture;
}

DecodedPicture PictureCodec::decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name,
                                        std::size_t maxPixels) {
  TjHandle tj(tjInitDecompress());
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
  if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                          &subsampling, &colorspace) != 0) {
    const std::string detail = tjGetErrorStr2(tj.get());
    fail(name,
         hasEnd ? "unreadable JPEG header: " + detail : "truncated JPEG data (the header is incomplete): " + detail);
  }
  if ((width <= 0 || height <= 0) && !hasEnd) {
    // Stopping inside the tables is not an error to libjpeg: it pretends the file ended there.
    fail(name, "truncated JPEG data (the header is incomplete)");
  }
  checkSize(name, static_cast<std::uint64_t>(std::max(width, 0)), static_cast<std::uint64_t>(std::max(height, 0)),
            maxPixels);

  DecodedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  const int rc = tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), picture.rgba.data(),
                               width, 0, height, TJPF_RGBA, TJFLAG_ACCURATEDCT);
  if (rc != 0) {
    const std::string detail = tjGetErrorStr2(tj.get());
    if (tjGetErrorCode(tj.get()) == TJERR_FATAL) {
      fail(name, "corrupt JPEG data: " + detail);
    }
    // libjpeg only warns about a file that stops early and fills the rest with grey; without the end
    // marker that is truncation, with it a harmless warning of the kind some cameras provoke.
    if (!hasEnd) {
      fail(name, "truncated JPEG data (no end-of-image marker): " + detail);
    }
  }
  return picture;
}

std::vector<std::uint8_t> PictureCodec::encodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                  const std::string& name, int threads) {
  PngEncodeOptions options;
  options.threads = threads;
  return PngEncoder::encode(width, height, rgba, name, options);
}

}  // namespace letrova::gfx
