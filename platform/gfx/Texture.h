#pragma once

#include "platform/gfx/DecodeOptions.h"
#include "platform/gfx/Rgba8.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace letrova::gfx {

class DrawnPictureCache;
class TextureSurfaceCache;

// An RGBA picture in memory, 8 bits a channel, STRAIGHT (not premultiplied) alpha, rows top to bottom:
// pixel (0, 0) is the top-left corner and the bytes of pixel (x, y) start at 4 * (y * width + x).
// Textures are shared (views, caches and documents hold the same one), so they are made by the static
// factories and handed out as std::shared_ptr. A texture carries a name; documents store texture names.
class Texture {
 public:
  // Pictures whose header announces more pixels than this are refused unless the caller sets another limit.
  static constexpr std::size_t kDefaultMaxDecodePixels = DecodeOptions::kDefaultMaxPixels;

  // A new texture of the given size, every pixel transparent black. Throws GfxError for a negative size.
  [[nodiscard]] static std::shared_ptr<Texture> create(int width, int height, std::string name = {});
  // A texture over the given straight-alpha RGBA bytes; throws GfxError when their count is not 4 * width * height.
  [[nodiscard]] static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                                           std::string name = {});
  // Decodes PNG or JPEG bytes, chosen by the file signature. The name is the texture's name and is used in
  // error messages. Throws GfxError naming the picture when the bytes are not a picture, are truncated or
  // corrupt, or announce more than maxPixels pixels (checked before any pixel memory is allocated).
  [[nodiscard]] static std::shared_ptr<Texture> decode(std::span<const std::uint8_t> bytes, std::string name,
                                                       std::size_t maxPixels = kDefaultMaxDecodePixels);
  // The same with every decoding option: a photo scaled down on load (DecodeOptions::maxSide). JPEG photos are
  // turned by their EXIF orientation either way.
  [[nodiscard]] static std::shared_ptr<Texture> decode(std::span<const std::uint8_t> bytes, std::string name,
                                                       const DecodeOptions& options);
  // Reads and decodes a picture file; the texture is named after the file name (last path segment).
  // Throws GfxError naming the path when the file cannot be read or decoded.
  [[nodiscard]] static std::shared_ptr<Texture> loadFile(const std::filesystem::path& path,
                                                         std::size_t maxPixels = kDefaultMaxDecodePixels);
  [[nodiscard]] static std::shared_ptr<Texture> loadFile(const std::filesystem::path& path,
                                                         const DecodeOptions& options);

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  // A deep copy with its own pixels and the same name.
  [[nodiscard]] std::shared_ptr<Texture> clone() const;

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  // The pixel at (x, y), origin top-left; throws std::out_of_range outside the picture.
  Rgba8 getPixel(int x, int y) const;
  // Replaces the pixel at (x, y); throws std::out_of_range outside the picture.
  void setPixel(int x, int y, Rgba8 value);

  // All pixels, row after row, 4 bytes each (r, g, b, a), no padding between rows.
  std::span<const std::uint8_t> pixels() const { return m_pixels; }
  // Writable pixels. Calling it marks the texture changed; a span kept across a draw must be followed by
  // markChanged() after writing, so that drawing picks up the new pixels.
  std::span<std::uint8_t> mutablePixels();
  // Tells drawing that the pixels changed.
  void markChanged();
  // A number that grows whenever the pixels may have changed (for caches of things drawn from the texture).
  std::uint64_t generation() const { return m_generation; }
  // A number that grows whenever the pixels of any texture may have changed (a renderer with nothing else to draw
  // checks it before it skips a frame).
  static std::uint64_t changeEpoch();

  // The file the texture was read from (loadFile without scaling) while its pixels are still what reading that file
  // gives; empty for a texture made otherwise or changed since.
  std::filesystem::path sourceFile() const;

  // Encodes the picture as an 8-bit RGBA PNG; decoding the result gives back exactly these pixels. threads: 1 =
  // the calling thread only, 0 = as many as this process may use (for saves, where the user waits for it).
  [[nodiscard]] std::vector<std::uint8_t> encodePng(int threads = 1) const;

 private:
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
  std::size_t offsetOf(int x, int y) const;

  friend class DrawnPictureCache;
  friend class TextureSurfaceCache;

  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_pixels;
  std::string m_name;
  std::uint64_t m_generation = 0;
  std::filesystem::path m_sourceFile;
  std::uint64_t m_sourceGeneration = 0;
  // Premultiplied copies the painter draws from; rebuilt when the generation moves on.
  mutable std::unique_ptr<TextureSurfaceCache> m_surfaceCache;
  // The picture kept at the sizes it is drawn at.
  mutable std::unique_ptr<DrawnPictureCache> m_drawnCache;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace letrova::gfx
