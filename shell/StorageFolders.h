#pragma once
// The storage layout: every folder and fixed file the app uses, the root it hangs under, when it is made, and what
// it holds. Paths are plain text: each name begins with "/" and is appended to its root, which carries no trailing
// "/" (the data root is Const::appDataStorePath). Other components name their folders through the constants here.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

class Scene;

// The roots the layout hangs under (StoragePaths finds each on this device).
enum class StorageRoot {
  DataRoot,         // Const::appDataStorePath, the private data directory
  PublicPictures,   // the public pictures folder that the gallery lists
  PersistentData,   // the per-app persistent data directory
  PackagedAssets,   // the read-only files shipped with the app
  ApplicationData,  // the application's own data folder
};

// When an entry comes into being.
enum class StorageCreation {
  AtStart,   // by the editor controller's start-up steps, when missing
  OnDemand,  // by the component that writes it, when it first needs it
  Shipped,   // part of the installed app
};

struct StorageEntry {
  StorageRoot root;
  std::string_view name;  // begins with "/"
  StorageCreation created;
  std::string_view holds;
};

class StorageFolders {
 public:
  // Folders under the data root.
  static constexpr std::string_view kBgImages = "/BG_IMAGES";
  static constexpr std::string_view kPatternImages = "/PATTERN_IMAGES";
  static constexpr std::string_view kStickerImagesCat = "/STICKER_IMAGES_CAT";
  static constexpr std::string_view kStickerImagesContent = "/STICKER_IMAGES_CONTENT";
  static constexpr std::string_view kFrameImages = "/FRAME_IMAGES";
  static constexpr std::string_view kBgImagesJson = "/BG_IMAGES_JSON";
  static constexpr std::string_view kPatternImagesJson = "/PATTERN_IMAGES_JSON";
  static constexpr std::string_view kStickerImagesCatJson = "/STICKER_IMAGES_CAT_JSON";
  static constexpr std::string_view kStickerImagesContentJson = "/STICKER_IMAGES_CONTENT_JSON";
  static constexpr std::string_view kFrameImagesJson = "/FRAME_IMAGES_JSON";
  static constexpr std::string_view kFontsJson = "/FONTS_JSON";
  static constexpr std::string_view kFonts = "/FONTS";
  static constexpr std::string_view kTamplateJson = "/TAMPLATE_JSON";
  static constexpr std::string_view kTamplateDataJson = "/TAMPLATE_DATA_JSON";
  static constexpr std::string_view kTamplateImages = "/TAMPLATE_IMAGES";
  static constexpr std::string_view kTamplates = "/TAMPLATES";
  static constexpr std::string_view kAdsData = "/AdsData";
  static constexpr std::string_view kCropping = "/.Cropping";
  // The drafts of saved pictures (DraftStore).
  static constexpr std::string_view kDrafts = "/DRAFTS";
  // The album folder under the public pictures folder.
  static constexpr std::string_view kAlbum = "/Letrova";
  // Private copies of pictures being saved, under the persistent data path.
  static constexpr std::string_view kSaveCopies = "/Letrova1";
  static constexpr std::string_view kEditorSaveCopies = "/Letrova";
  // The per-letter colour sets, in the packaged assets folder.
  static constexpr std::string_view kSeperateColorJson = "/seperatecolor.json";
  // The creation document of the writer and loader, under the application data path.
  static constexpr std::string_view kGeneratedXml = "/SavingXML/GeneratedXML/item_data.xml";

  // ---- Files in the data root's folders (the one place that reads the data root) ----

  // The data root of scene's editor (Const::appDataStorePath; throws while it is not set).
  static const std::string& dataRoot(const Scene& scene);
  // A folder under the data root: dataRoot(scene) + folder ("/FONTS" or "/FONTS/").
  static std::string folder(const Scene& scene, std::string_view folder);
  // The file name in folder under the data root. name comes from outside (a catalog, a feed, a document, an
  // address's last segment): one that is empty or could leave the folder throws FormatError naming it and the folder.
  static std::filesystem::path path(const Scene& scene, std::string_view folder, std::string_view name);

  // Every entry of the layout, in the order above.
  static std::span<const StorageEntry> entries();
  // The folders under the data root that start-up creates, in the order it creates them ("/AdsData" last).
  static std::vector<std::string_view> startUpDataFolders();
};

}  // namespace letrova
