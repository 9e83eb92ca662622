#include "export/CreationThumbnails.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/formats/FileIo.h"
#include "platform/formats/Md5.h"
#include "platform/formats/PercentEncoding.h"
#include "platform/gfx/DecodeOptions.h"
#include "platform/gfx/PngEncoder.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUriKey = "Thumb::URI";
constexpr const char* kMTimeKey = "Thumb::MTime";
// A thumbnail in the cache is small; anything much larger is not one of ours.
constexpr std::uint64_t kMaxThumbnailBytes = 4u * 1024u * 1024u;

// The picture's modification time in whole seconds, as the cache records it.
std::string modificationSeconds(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot read the time of " + path.string());
  }
  return std::to_string(static_cast<long long>(info.st_mtime));
}

// The cached thumbnail when its chunks name this picture at this time, else nothing.
gfx::TexturePtr cached(const fs::path& thumbnail, const std::string& uri, const std::string& mtime) {
  std::error_code error;
  if (!fs::is_regular_file(thumbnail, error)) return nullptr;
  try {
    const Bytes bytes = readRegularFile(thumbnail, kMaxThumbnailBytes);
    bool uriMatches = false;
    bool timeMatches = false;
    for (const auto& [key, value] : gfx::PngEncoder::readText(bytes)) {
      if (key == kUriKey) uriMatches = value == uri;
      if (key == kMTimeKey) timeMatches = value == mtime;
    }
    if (!uriMatches || !timeMatches) return nullptr;
    gfx::DecodeOptions options;
    options.maxSide = CreationThumbnails::kSize;
    return gfx::Texture::decode(bytes, thumbnail.filename().string(), options);
  } catch (const std::exception&) {
    return nullptr;  // unreadable or broken: made again
  }
}

}  // namespace

CreationThumbnails::CreationThumbnails(fs::path folder)
    : m_folder(std::move(folder)), m_uiThread(std::this_thread::get_id()) {}

std::string CreationThumbnails::fileUri(const fs::path& absolute) {
  // The sub-delimiters, ":", "@" and "/" stay as the desktop's file URIs keep them, so the names match its cache's.
  return "file://" + percentEncoded(absolute.string(), "!$&'()*+,;=:@/");
}

fs::path CreationThumbnails::thumbnailPath(const fs::path& absolute) const {
  return m_folder / (Md5::hex(fileUri(absolute)) + ".png");
}

gfx::TexturePtr CreationThumbnails::load(const fs::path& path) const {
  const fs::path absolute = fs::absolute(path).lexically_normal();
  const std::string mtime = modificationSeconds(absolute);
  const std::string uri = fileUri(absolute);
  const fs::path thumbnail = m_folder.empty() ? fs::path() : thumbnailPath(absolute);
  if (!thumbnail.empty()) {
    if (gfx::TexturePtr hit = cached(thumbnail, uri, mtime)) {
      ++m_cacheReads;
      return hit;
    }
  }

  ++m_fullDecodes;
  if (std::this_thread::get_id() == m_uiThread) ++m_fullDecodesOnUiThread;
  gfx::DecodeOptions options;
  options.maxSide = kSize;
  gfx::TexturePtr made = gfx::Texture::loadFile(absolute, options);
  if (!thumbnail.empty()) {
    try {
      gfx::PngEncodeOptions encode;
      encode.text = {{kUriKey, uri}, {kMTimeKey, mtime}, {"Software", "Letrova"}};
      const std::vector<std::uint8_t> png =
          gfx::PngEncoder::encode(made->width(), made->height(), made->pixels(), thumbnail.string(), encode);
      std::error_code error;
      // The cache is private to its user.
      if (fs::create_directories(thumbnail.parent_path(), error)) {
        fs::permissions(thumbnail.parent_path(), fs::perms::owner_all, error);
      }
      atomicReplace(thumbnail, png);
    } catch (const std::exception&) {
      // A full or read-only cache only costs the next start a decode.
    }
  }
  return made;
}

}  // namespace letrova
