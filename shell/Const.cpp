/*
 * Keeps the app's configuration in two process-wide stages, and a data root for each scene.
 * configure lays the given overrides over the compiled-in settings; the first read of a formed
 * address then joins those settings into the full set of addresses, which is kept and handed out
 * by reference. Once that set exists configure throws, so it has to run before the first such
 * read. The data root takes no part in this: it lives in the scene's context, so setting it for
 * one scene leaves the others alone.
 */
#include "shell/Const.h"

#include "platform/scene/Scene.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace letrova {
namespace {

struct Settings {
  std::string serverUrl = Const::kDefaultServerUrl;
  std::string fontServerUrl = Const::kDefaultFontServerUrl;
  std::string adsServerUrl = Const::kDefaultAdsServerUrl;
  std::string probeUrl;  // empty: the template category catalog of the content server
  std::string catalogPassPhrase = Const::kDefaultCatalogPassPhrase;
  int exportScale = 1;
};

// addresses() fills this by position, and every member is a string: a member moved or inserted
// here without the same change there still compiles, but puts addresses under the wrong names.
struct Addresses {
  std::string bg_images_json, bg_images_path, frame_images_json, frame_images_path, sticker_categoryImg_json,
      sticker_contentImg_json, sticker_contentImg_path, pattern_images_json, pattern_images_path, tamplate_cat_json,
      tamplate_catImg_path, tamplate_content_json, tamplate_content_path, watermark_fonturl, watermark_fontData,
      custom_ads, custom_native_ad_img_path, probeUrl;
};

Settings& settings() {
  static Settings s;
  return s;
}

// The settings are written only before any address is formed; the formed addresses are made once, under this lock,
// and then only read, so editors on several threads share them.
std::mutex& formedLock() {
  static std::mutex lock;
  return lock;
}

// Empty until the first address is read. configure also uses it as its test for being too late.
std::optional<Addresses>& formed() {
  static std::optional<Addresses> a;
  return a;
}

// Forms every address from the base addresses on first use; later reads see the same values.
const Addresses& addresses() {
  // Held over both the test and the filling, so that two threads reading their first address at
  // once cannot both form the set.
  const std::lock_guard<std::mutex> hold(formedLock());
  auto& a = formed();
  if (!a) {
    const Settings& s = settings();
    const std::string& content = s.serverUrl;
    // Plain joining with no separator, hence the rule that a base address ends in "/": "host/"
    // gives "host/images/bg_category/", while "host" would give "hostimages/bg_category/".
    a = Addresses{
        content + "uploads/json/bgimages.json",
        content + "images/bg_category/",
        content + "uploads/json/frameimages.json",
        content + "images/frame_category/",
        content + "uploads/json/stickercategory.json",
        content + "uploads/json/stickercontent.json",
        content + "images/sticker_contents/",
        content + "uploads/json/patternimages.json",
        content + "images/pattern_category/",
        content + "uploads/json/homecategory.json",
        content + "images/home_contents/",
        content + "uploads/json/homecontents.json",
        content + "uploads/android/home_contents/",
        s.fontServerUrl + "uploads/json/fontcontents.json",
        s.fontServerUrl + "uploads/android/font_contents/",
        s.adsServerUrl + "json/customad1.json",
        s.adsServerUrl + "upload/",
        s.probeUrl.empty() ? content + "uploads/json/homecategory.json" : s.probeUrl,
    };
  }
  // The reference outlives the lock because the set is not replaced once formed; only
  // resetForTests drops it, and references taken earlier must not be used after that.
  return *a;
}

// An empty value means "not given", so an override cannot blank a setting.
void replaceIfGiven(std::string& target, const std::string& value) {
  if (!value.empty()) target = value;
}

}  // namespace

void Const::configure(const ConstOverrides& o) {
  const std::lock_guard<std::mutex> hold(formedLock());
  if (formed()) throw std::logic_error("Const::configure: the addresses were already formed; configure before use");
  // 0 passes because it means "keep the current scale"; -1 and 5 throw. Both checks come before
  // the first write, so a rejected call changes no setting.
  if (o.exportScale < 0 || o.exportScale > kMaxExportScale) {
    throw std::invalid_argument("Const::configure: export scale " + std::to_string(o.exportScale) +
                                " is not between 1 and " + std::to_string(kMaxExportScale));
  }
  // Overrides land on the current settings, not on fresh defaults: of two calls made before any
  // address is formed, the second keeps what the first set and it leaves empty.
  Settings& s = settings();
  replaceIfGiven(s.serverUrl, o.serverUrl);
  replaceIfGiven(s.fontServerUrl, o.fontServerUrl);
  replaceIfGiven(s.adsServerUrl, o.adsServerUrl);
  replaceIfGiven(s.probeUrl, o.probeUrl);
  replaceIfGiven(s.catalogPassPhrase, o.catalogPassPhrase);
  if (o.exportScale != 0) s.exportScale = o.exportScale;
}

// Clearing the formed set as well is what lets configure be called again.
void Const::resetForTests() {
  const std::lock_guard<std::mutex> hold(formedLock());
  settings() = Settings{};
  formed().reset();
}

namespace {

// The data root, in the scene's context.
struct DataRoot {
  std::string path;
};

}  // namespace

const std::string& Const::appDataStorePath(const Scene& scene) {
  const DataRoot* root = scene.context().find<DataRoot>();
  // A root that was never stored and an empty one count alike as not set, as in
  // hasAppDataStorePath.
  if (root == nullptr || root->path.empty()) {
    throw std::runtime_error("the data root is not set: nothing is read or written below it until start-up sets it");
  }
  return root->path;
}

// Trimming stops at one character, so "/data/app//" becomes "/data/app" while "/" stays as it is.
void Const::setAppDataStorePath(const Scene& scene, std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The test for empty comes first because front() must not be called on an empty string.
  if (path.empty() || path.front() != '/') {
    throw std::runtime_error("the data root '" + path + "' is not an absolute path: nothing is written below it");
  }
  scene.context().get<DataRoot>().path = std::move(path);
}

bool Const::hasAppDataStorePath(const Scene& scene) {
  const DataRoot* root = scene.context().find<DataRoot>();
  return root != nullptr && !root->path.empty();
}

const std::string& Const::serverUrl() { return settings().serverUrl; }
const std::string& Const::fontServerUrl() { return settings().fontServerUrl; }
const std::string& Const::adsServerUrl() { return settings().adsServerUrl; }
// Unlike the getters around it, this one forms the addresses, after which configure throws.
const std::string& Const::probeUrl() { return addresses().probeUrl; }
const std::string& Const::suhyxo_zqrj_QaiuzkyNueb() { return settings().catalogPassPhrase; }
int Const::exportScale() { return settings().exportScale; }

const std::string& Const::bg_images_json() { return addresses().bg_images_json; }
const std::string& Const::bg_images_path() { return addresses().bg_images_path; }
const std::string& Const::frame_images_json() { return addresses().frame_images_json; }
const std::string& Const::frame_images_path() { return addresses().frame_images_path; }
const std::string& Const::sticker_categoryImg_json() { return addresses().sticker_categoryImg_json; }
const std::string& Const::sticker_contentImg_json() { return addresses().sticker_contentImg_json; }
const std::string& Const::sticker_contentImg_path() { return addresses().sticker_contentImg_path; }
const std::string& Const::pattern_images_json() { return addresses().pattern_images_json; }
const std::string& Const::pattern_images_path() { return addresses().pattern_images_path; }
const std::string& Const::tamplate_cat_json() { return addresses().tamplate_cat_json; }
const std::string& Const::tamplate_catImg_path() { return addresses().tamplate_catImg_path; }
const std::string& Const::tamplate_content_json() { return addresses().tamplate_content_json; }
const std::string& Const::tamplate_content_path() { return addresses().tamplate_content_path; }
const std::string& Const::watermark_fonturl() { return addresses().watermark_fonturl; }
const std::string& Const::watermark_fontData() { return addresses().watermark_fontData; }
const std::string& Const::custom_ads() { return addresses().custom_ads; }
const std::string& Const::custom_native_ad_img_path() { return addresses().custom_native_ad_img_path; }

}  // namespace letrova
