/*
 * Builds RGBA pictures in memory from raw bytes, PNG or JPEG data or files, and keeps count of
 * their changes. Loading a file goes through decode, and decoding and cloning both end in
 * fromPixels, which checks the byte count before the private constructor runs. Two counters record
 * changes, one per texture and one for the process, and markChanged raises both. sourceFile
 * compares the texture's own count with the one noted at load to tell whether the file still
 * matches.
 */
#include "platform/gfx/Texture.h"

#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/gfx/DrawnPictureCache.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureCodec.h"
#include "platform/gfx/TextureSurfaceCache.h"

#include <atomic>
#include <stdexcept>

namespace letrova::gfx {

namespace {

std::atomic<std::uint64_t> g_changeEpoch{0};

}  // namespace

void Texture::markChanged() {
  ++m_generation;
  ++g_changeEpoch;
}

// Relaxed is enough for a bare count, but the load does not make another thread's pixel writes
// visible to the reader.
std::uint64_t Texture::changeEpoch() { return g_changeEpoch.load(std::memory_order_relaxed); }

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_name(std::move(name)) {}

// Defined here because the header only forward-declares the two cache types, and unique_ptr needs
// them complete to delete them.
Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::create(int width, int height, std::string name) {
  if (width < 0 || height < 0) {
    throw GfxError("texture '" + name + "': negative size " + std::to_string(width) + " x " + std::to_string(height));
  }
  // The sides are widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000, beyond a 32-bit
  // int. A zero side gives an empty picture.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
  // Negative sides are refused first, since the cast to size_t would turn them into huge values.
  if (width < 0 || height < 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    throw GfxError("texture '" + name + "': " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(width) + " x " + std::to_string(height) + " RGBA picture");
  }
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

std::shared_ptr<Texture> Texture::decode(std::span<const std::uint8_t> bytes, std::string name, std::size_t maxPixels) {
  DecodeOptions options;
  options.maxPixels = maxPixels;
  return decode(bytes, std::move(name), options);
}

std::shared_ptr<Texture> Texture::decode(std::span<const std::uint8_t> bytes, std::string name,
                                         const DecodeOptions& options) {
  DecodedPicture picture;
  switch (PictureCodec::sniff(bytes)) {
    case PictureCodec::Format::Png:
      picture = PictureCodec::decodePng(bytes, name, options);
      break;
    case PictureCodec::Format::Jpeg:
      picture = PictureCodec::decodeJpeg(bytes, name, options);
      break;
    case PictureCodec::Format::Unknown:
      throw GfxError("picture '" + name + "': not a PNG or JPEG picture (" + std::to_string(bytes.size()) +
                     " bytes with an unknown signature)");
  }
  return fromPixels(picture.width, picture.height, std::move(picture.rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& path, std::size_t maxPixels) {
  DecodeOptions options;
  options.maxPixels = maxPixels;
  return loadFile(path, options);
}

std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& path, const DecodeOptions& options) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = readWholeFile(path);
  } catch (const IoError& error) {
    throw GfxError("picture '" + path.string() + "': " + error.what());
  }
  // Decoding under the full path makes its errors name the file; the texture keeps the short name.
  auto texture = decode(bytes, path.string(), options);
  texture->setName(path.filename().string());
  // A picture scaled on load is not what reading the file again gives.
  if (options.maxSide <= 0) {
    texture->m_sourceFile = path;
    // Noted so that the first markChanged makes the two counts differ and sourceFile return an
    // empty path. Renaming does not count as a change.
    texture->m_sourceGeneration = texture->m_generation;
  }
  return texture;
}

std::filesystem::path Texture::sourceFile() const {
  return m_generation == m_sourceGeneration ? m_sourceFile : std::filesystem::path();
}

// The copy starts at generation 0 with no source file, even when the original still matches its
// own.
std::shared_ptr<Texture> Texture::clone() const { return fromPixels(m_width, m_height, m_pixels, m_name); }

std::size_t Texture::offsetOf(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
    throw std::out_of_range("texture '" + m_name + "': pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside " + std::to_string(m_width) + " x " + std::to_string(m_height));
  }
  // In a picture 10 pixels wide, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4u;
}

Rgba8 Texture::getPixel(int x, int y) const {
  const std::size_t i = offsetOf(x, y);
  return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

void Texture::setPixel(int x, int y, Rgba8 value) {
  // offsetOf throws before anything is written, so a refused pixel leaves both counts alone.
  const std::size_t i = offsetOf(x, y);
  m_pixels[i] = value.r;
  m_pixels[i + 1] = value.g;
  m_pixels[i + 2] = value.b;
  m_pixels[i + 3] = value.a;
  markChanged();
}

std::span<std::uint8_t> Texture::mutablePixels() {
  // Counted before the caller writes, so asking for the span is already enough to make sourceFile
  // empty.
  markChanged();
  return m_pixels;
}

std::vector<std::uint8_t> Texture::encodePng(int threads) const {
  return PictureCodec::encodePng(m_width, m_height, m_pixels, m_name, threads);
}

}  // namespace letrova::gfx
