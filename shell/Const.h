#pragma once
// The static configuration of the app: server base addresses, the catalog and picture addresses formed from them,
// the catalog pass phrase and the data root.
//
// The base addresses are compiled in (pointing at the bundled content server on loopback) and may be replaced once,
// from the command line, before anything reads an address. The addresses below them are formed the first time any
// of them is read and never change afterwards.

#include <cstdint>
#include <string>

namespace letrova {

class Scene;

// What the command line may set before the scene starts. Empty members keep the compiled-in value.
struct ConstOverrides {
  std::string serverUrl;          // content server base address, ending in "/"
  std::string fontServerUrl;      // font server base address, ending in "/"
  std::string adsServerUrl;       // advertisement server base address, ending in "/"
  std::string probeUrl;           // the address the connectivity probe requests
  std::string catalogPassPhrase;  // key material of the font catalog; never logged
  int exportScale = 0;            // 1..4: saved pictures at that many times the reference canvas; 0 keeps 1
};

class Const {
 public:
  // Replaces the base addresses and settings; throws std::logic_error once any formed address has been read.
  static void configure(const ConstOverrides& overrides);
  // Returns to the compiled-in values and forgets the formed addresses (for tests).
  static void resetForTests();

  static const std::string& serverUrl();
  static const std::string& fontServerUrl();
  static const std::string& adsServerUrl();
  // The address the connectivity probe requests: the override when given, else the content server's template
  // category catalog (formed like the addresses below). That file is the first the catalog chain fetches, so a
  // content server that can serve the app answers it without an error status; the server's root is a folder,
  // which it does not serve.
  static const std::string& probeUrl();

  static const std::string& bg_images_json();
  static const std::string& bg_images_path();
  static const std::string& frame_images_json();
  static const std::string& frame_images_path();
  static const std::string& sticker_categoryImg_json();
  static const std::string& sticker_contentImg_json();
  static const std::string& sticker_contentImg_path();
  static const std::string& pattern_images_json();
  static const std::string& pattern_images_path();
  static const std::string& tamplate_cat_json();
  static const std::string& tamplate_catImg_path();
  static const std::string& tamplate_content_json();
  static const std::string& tamplate_content_path();
  static const std::string& watermark_fonturl();
  static const std::string& watermark_fontData();
  static const std::string& custom_ads();
  static const std::string& custom_native_ad_img_path();

  // The pass phrase from which the font catalog key is derived. A secret: never log or show it.
  static const std::string& suhyxo_zqrj_QaiuzkyNueb();

  // How many times the reference canvas (1080 x 1920) a saved picture is, along each side: 1 (the default) to
  // kMaxExportScale. Text and shapes are drawn anew at that size, pictures from their own pixels.
  static int exportScale();
  static constexpr int kMaxExportScale = 4;

  // ---- Gallery and sharing ----

  // The link to the app's store page that ends the share text.
  static constexpr const char* storeShareLink = "https://play.google.com/store/apps/details?id=com.letrova.app";
  // The address of the privacy policy page.
  static constexpr const char* privacyPolicyUrl = "https://letrova.app/privacy-policy.html";
  // The account opened in the social app by the menu.
  static constexpr const char* instagramAccount = "letrova.app";

  // The data root of scene's editor: the absolute path of its private data directory without a trailing "/".
  // Start-up resolves it from the scene's storage service; each scene has its own. Throws std::runtime_error naming
  // the path when it is not set yet or not absolute, so nothing is read or written below a wrong root.
  static const std::string& appDataStorePath(const Scene& scene);
  // Sets scene's data root (a trailing "/" is dropped); throws std::runtime_error naming the path when it is empty
  // or relative, and then leaves the root as it was.
  static void setAppDataStorePath(const Scene& scene, std::string path);
  // True once scene's data root is set.
  static bool hasAppDataStorePath(const Scene& scene);

  // The body limit of each kind of download and the stall limit live with the download service
  // (platform/net/DownloadService.h, DownloadLimits).

  static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:48080/";
  static constexpr const char* kDefaultFontServerUrl = "http://127.0.0.1:48080/fontserver/";
  static constexpr const char* kDefaultAdsServerUrl = "http://127.0.0.1:48080/adserver/";
  static constexpr const char* kDefaultCatalogPassPhrase = "2913704452386190";
};

}  // namespace letrova
