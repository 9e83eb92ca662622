/*
 * Keeps loaded fonts in memory so that each file is read once, however its path is spelled. Two
 * side maps, from requested path and from bare file name, lead to a canonical path, and that key
 * leads to the font. Public methods take the lock and pass the work to the Held methods, which
 * expect it to be held already.
 */
#include "platform/gfx/FontCache.h"

#include "platform/gfx/GfxError.h"

#include <system_error>

namespace letrova::gfx {

FontCache::FontCache()
    : m_folders{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                "/usr/local/share/fonts"} {}

FontCache& FontCache::shared() {
  // One per thread: a font's glyph caches are used by one thread only (each editor of a batch render loads its own).
  thread_local FontCache cache;
  return cache;
}

FontPtr FontCache::load(const std::filesystem::path& path) {
  const std::lock_guard<std::mutex> hold(m_lock);
  return loadHeld(path);
}

FontPtr FontCache::find(std::string_view fileName) {
  const std::lock_guard<std::mutex> hold(m_lock);
  return findHeld(fileName);
}

FontPtr FontCache::loadHeld(const std::filesystem::path& path) {
  // A remembered key may outlive its font or come from a load that threw, so a miss in m_fonts
  // falls through to a fresh load.
  if (const auto known = m_pathKeys.find(path); known != m_pathKeys.end()) {
    if (const auto it = m_fonts.find(known->second); it != m_fonts.end()) return it->second;
  }
  std::error_code ec;
  // Symbolic links and dot segments collapse here: /a/../b/x.ttf and /b/x.ttf share one entry if
  // /a is a plain folder.
  std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
  if (ec) {
    key = path.lexically_normal();
  }
  m_pathKeys.insert_or_assign(path, key);
  if (auto it = m_fonts.find(key); it != m_fonts.end()) {
    return it->second;
  }
  FontPtr font = Font::loadFile(path);
  m_fonts.emplace(key, font);
  return font;
}

FontPtr FontCache::findHeld(std::string_view fileName) {
  const std::filesystem::path name(fileName);
  // Only a bare file name passes; "sub/x.ttf" or "../x.ttf" gives null, which keeps the lookup
  // inside the search folders.
  if (fileName.empty() || name.has_parent_path() || name.has_root_path() || name == "." || name == "..") {
    return nullptr;
  }
  if (const auto known = m_nameKeys.find(fileName); known != m_nameKeys.end()) {
    if (const auto it = m_fonts.find(known->second); it != m_fonts.end()) return it->second;
  }
  for (const auto& folder : m_folders) {
    std::error_code ec;
    const auto candidate = folder / name;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      FontPtr font = loadHeld(candidate);
      // loadHeld has recorded the candidate's key on every path that returns, so at() finds it.
      m_nameKeys.insert_or_assign(std::string(fileName), m_pathKeys.at(candidate));
      return font;
    }
  }
  return nullptr;
}

FontPtr FontCache::defaultFont() {
  const std::lock_guard<std::mutex> hold(m_lock);
  if (FontPtr font = findHeld(kDefaultFontFile)) {
    return font;
  }
  std::string folders;
  for (const auto& folder : m_folders) {
    folders += (folders.empty() ? "" : ", ") + folder.string();
  }
  throw GfxError("font '" + std::string(kDefaultFontFile) + "': the default font is not installed (searched " +
                 folders + "; Debian package fonts-dejavu-core)");
}

void FontCache::addSearchFolder(const std::filesystem::path& folder) {
  const std::lock_guard<std::mutex> hold(m_lock);
  // The folder added last is searched first.
  m_folders.insert(m_folders.begin(), folder);
  // A folder in front may hold a name found further back.
  m_nameKeys.clear();
}

std::vector<std::filesystem::path> FontCache::searchFolders() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_folders;
}

std::size_t FontCache::size() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_fonts.size();
}

void FontCache::releaseUnused() {
  const std::lock_guard<std::mutex> hold(m_lock);
  // A count of 1 means only the cache holds the font. Fonts go first, since the two passes below
  // drop the keys left without one.
  std::erase_if(m_fonts, [](const auto& entry) { return entry.second.use_count() == 1; });
  std::erase_if(m_pathKeys, [this](const auto& entry) { return !m_fonts.contains(entry.second); });
  std::erase_if(m_nameKeys, [this](const auto& entry) { return !m_fonts.contains(entry.second); });
}

}  // namespace letrova::gfx
