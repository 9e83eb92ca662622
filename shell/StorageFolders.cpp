/*
 * Holds the storage layout as one constexpr table and builds data-root paths by joining text. A
 * folder path is the root text plus the folder name, and a file path joins a name to that folder
 * through safeJoin. The list for start-up is filtered from the same table, so a row's root,
 * creation value and position decide what that list contains and in which order.
 */
#include "shell/StorageFolders.h"

#include "platform/formats/SafePath.h"
#include "shell/Const.h"

namespace letrova {
namespace {

using R = StorageRoot;
using C = StorageCreation;
using L = StorageFolders;

// The order of the data-root folders is the order start-up creates them in.
constexpr StorageEntry kEntries[] = {
    {R::DataRoot, L::kBgImages, C::AtStart, "background pictures"},
    {R::DataRoot, L::kPatternImages, C::AtStart, "pattern pictures"},
    {R::DataRoot, L::kStickerImagesCat, C::AtStart, "nothing: it stays empty"},
    {R::DataRoot, L::kStickerImagesContent, C::AtStart, "sticker pictures"},
    {R::DataRoot, L::kFrameImages, C::AtStart, "frame pictures"},
    {R::DataRoot, L::kBgImagesJson, C::AtStart, "the background catalog file"},
    {R::DataRoot, L::kPatternImagesJson, C::AtStart, "the pattern catalog file"},
    {R::DataRoot, L::kStickerImagesCatJson, C::AtStart, "the sticker category catalog file"},
    {R::DataRoot, L::kStickerImagesContentJson, C::AtStart, "the sticker content catalog file"},
    {R::DataRoot, L::kFrameImagesJson, C::AtStart, "the frame catalog file"},
    {R::DataRoot, L::kFontsJson, C::AtStart, "the encrypted font catalog file"},
    {R::DataRoot, L::kFonts, C::AtStart, "font files"},
    {R::DataRoot, L::kTamplateJson, C::AtStart, "the template category catalog file"},
    {R::DataRoot, L::kTamplateDataJson, C::AtStart, "the template content catalog file"},
    {R::DataRoot, L::kTamplateImages, C::AtStart, "template thumbnails"},
    {R::DataRoot, L::kTamplates, C::AtStart,
     "one folder per unpacked template package, named by its template name, with its item_data.xml, pictures and "
     "fonts"},
    {R::DataRoot, L::kAdsData, C::AtStart, "the house-advertisement feed and its card pictures"},
    {R::DataRoot, L::kCropping, C::OnDemand, "cropped photos"},
    {R::DataRoot, L::kDrafts, C::OnDemand, "the drafts of saved pictures, one folder each"},
    {R::PublicPictures, L::kAlbum, C::AtStart, "the saved pictures (album \"Letrova\")"},
    {R::PersistentData, L::kSaveCopies, C::OnDemand, "private copy of a picture being saved"},
    {R::PersistentData, L::kEditorSaveCopies, C::OnDemand, "private copy of a picture saved from the editor"},
    {R::PackagedAssets, L::kSeperateColorJson, C::Shipped, "the per-letter colour sets"},
    {R::ApplicationData, L::kGeneratedXml, C::OnDemand, "one creation document"},
};

}  // namespace

// folder() and path() both get the root here, so the throw for an unset root reaches their callers
// too.
const std::string& StorageFolders::dataRoot(const Scene& scene) { return Const::appDataStorePath(scene); }

// Plain appending, with no separator added: root "/data/x" with "/FONTS" gives "/data/x/FONTS",
// but "FONTS" would give "/data/xFONTS", a sibling of the root.
std::string StorageFolders::folder(const Scene& scene, std::string_view folder) {
  return dataRoot(scene) + std::string(folder);
}

std::filesystem::path StorageFolders::path(const Scene& scene, std::string_view folder, std::string_view name) {
  // The class name is needed because the parameter folder hides the method. Only name goes in as
  // safeJoin's untrusted part; folder is appended unchecked, so pass one of the constants.
  return safeJoin(StorageFolders::folder(scene, folder), name);
}

std::span<const StorageEntry> StorageFolders::entries() { return kEntries; }

std::vector<std::string_view> StorageFolders::startUpDataFolders() {
  std::vector<std::string_view> names;
  for (const StorageEntry& e : kEntries) {
    // Both tests matter: kAlbum is made at start but under another root, and kCropping is under
    // the data root but made on demand. The names come back without the root.
    if (e.root == StorageRoot::DataRoot && e.created == StorageCreation::AtStart) names.push_back(e.name);
  }
  return names;
}

}  // namespace letrova
