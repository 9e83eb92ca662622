#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/FontFallback.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace letrova::gfx {

// Loaded fonts by path, and the folders in which fonts are looked up by file name. The app's default font is
// DejaVu Sans ("DejaVuSans.ttf"), found at run time in the search folders, which start with the usual system
// font folders; more folders (the app's packaged fonts, a test folder) are added in front of those. One cache may
// serve editors on several threads: every call holds the cache's lock (the fonts themselves are safe to share).
class FontCache {
 public:
  static constexpr std::string_view kDefaultFontFile = "DejaVuSans.ttf";

  // A cache whose search folders are the system font folders.
  FontCache();

  // The cache the editors of this thread share (one per thread: an editor draws on the thread that made it).
  static FontCache& shared();

  // The font of the file at path, loaded on first use; throws GfxError as Font::loadFile.
  FontPtr load(const std::filesystem::path& path);
  // The font whose file is named fileName in the first search folder that holds it, or null when none does.
  // A name with a folder part ("../x.ttf", "a/b.ttf") is refused (null): names come from documents and catalogs.
  // Where a name (or a path given to load) was found is remembered while its font is kept, until the search
  // folders change, so that laying out a text asks the file system nothing.
  FontPtr find(std::string_view fileName);
  // The default font; throws GfxError listing the folders searched when it is not installed.
  FontPtr defaultFont();

  // Adds a folder searched before the ones already known.
  void addSearchFolder(const std::filesystem::path& folder);
  std::vector<std::filesystem::path> searchFolders() const;

  // The fallback fonts of the text set in this cache's fonts (nothing is searched before a letter needs one).
  const std::shared_ptr<FontFallback>& fallback() const { return m_fallback; }

  // Forgets fonts that nothing outside the cache holds any more.
  void releaseUnused();
  std::size_t size() const;

 private:
  // load and find with the lock held.
  FontPtr loadHeld(const std::filesystem::path& path);
  FontPtr findHeld(std::string_view fileName);

  mutable std::mutex m_lock;
  std::vector<std::filesystem::path> m_folders;
  std::map<std::filesystem::path, FontPtr> m_fonts;
  // The keys of m_fonts that a path given to load and a file name given to find came to.
  std::map<std::filesystem::path, std::filesystem::path> m_pathKeys;
  std::map<std::string, std::filesystem::path, std::less<>> m_nameKeys;
  std::shared_ptr<FontFallback> m_fallback = std::make_shared<FontFallback>();
};

}  // namespace letrova::gfx
