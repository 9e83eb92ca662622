#pragma once

// The thumbnails of the creations list, kept in the user's shared thumbnail cache as the desktop's other programs
// keep theirs: one PNG of at most 128 pixels on the long side per picture, named by the MD5 (hexadecimal) of the
// picture's file URI ("file:///abs/path", escaped) + ".png", carrying the text chunks Thumb::URI (that URI) and
// Thumb::MTime (the picture's modification time in seconds). A thumbnail whose URI or MTime does not match its
// picture is made again; a new one is written atomically, so another program never reads half of one.
//
// load() is the work of a worker thread (WorkerPool): it touches no node and only reads its own settings, so one
// CreationThumbnails can serve several workers at once. The counters say what the loads did, for the tests.

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/gfx/Texture.h"

namespace letrova {

class CreationThumbnails {
 public:
  // The long side of a thumbnail of the "normal" size.
  static constexpr int kSize = 128;

  // folder: the thumbnail cache ("" keeps nothing: thumbnails are made each time). The thread that creates it counts
  // as the UI thread for fullDecodesOnUiThread().
  explicit CreationThumbnails(std::filesystem::path folder);

  // The escaped file URI of an absolute path: "file://" + the path, every byte but letters, digits and
  // "-._~!$&'()*+,;=:@/" written %XX.
  static std::string fileUri(const std::filesystem::path& absolute);
  // Where the thumbnail of the picture at this absolute path is kept.
  std::filesystem::path thumbnailPath(const std::filesystem::path& absolute) const;

  // The thumbnail of the picture at path (made absolute): the cached one when its URI and MTime match, else one
  // decoded from the picture (never larger than kSize on either side), which is then written to the cache. Throws
  // naming the file when the picture cannot be read or decoded; nothing is cached for it then. A cache that cannot be
  // written only loses the copy.
  gfx::TexturePtr load(const std::filesystem::path& path) const;

  // How many pictures load() decoded whole (not from the cache), and how many of those ran on the UI thread.
  int fullDecodes() const { return m_fullDecodes; }
  int fullDecodesOnUiThread() const { return m_fullDecodesOnUiThread; }
  // How many loads the cache answered.
  int cacheReads() const { return m_cacheReads; }

 private:
  std::filesystem::path m_folder;
  std::thread::id m_uiThread;
  mutable std::atomic<int> m_fullDecodes{0};
  mutable std::atomic<int> m_fullDecodesOnUiThread{0};
  mutable std::atomic<int> m_cacheReads{0};
};

}  // namespace letrova
