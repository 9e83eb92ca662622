#pragma once

#include "platform/gfx/DecodeOptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace letrova::gfx {

// The decoded pixels of a picture, straight-alpha RGBA rows top to bottom.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// PNG and JPEG reading over libspng and TurboJPEG, PNG writing through PngEncoder. Texture is the public face of these;
// every failure is a GfxError whose message starts with "picture '<name>': ".
class PictureCodec {
 public:
  enum class Format { Png, Jpeg, Unknown };

  // The format announced by the first bytes.
  static Format sniff(std::span<const std::uint8_t> bytes);
  // The pixels of PNG bytes, scaled down as the options ask.
  static DecodedPicture decodePng(std::span<const std::uint8_t> bytes, const std::string& name,
                                  const DecodeOptions& options);
  // The pixels of JPEG bytes, scaled down as the options ask and turned by the EXIF orientation, so that a photo
  // stands as it was taken (ExifOrientation.h).
  static DecodedPicture decodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const DecodeOptions& options);
  // threads: as PngEncodeOptions::threads (1 = the calling thread only, 0 = as many as the machine has).
  static std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                             const std::string& name, int threads = 1);
};

}  // namespace letrova::gfx
