/*
 * Builds the folder that the content server serves, in a staging folder beside the target, and
 * swaps it in when complete. generate() checks the target, then writeAll() fills the staging
 * folder through a Stage, with pictures from one ArtLibrary and fonts from one DemoFonts shared by
 * the writers. The writers place files and the catalogs that list them at paths servedPath() cuts
 * out of the addresses in Const, so both follow those addresses. An exception in a writer reaches
 * generate(), which deletes the staging folder and passes it on.
 */
#include "tools/demo-content/DemoContentGenerator.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/formats/FileIo.h"
#include "platform/formats/JsonReader.h"
#include "shell/Const.h"
#include "tools/demo-content/AdCards.h"
#include "tools/demo-content/ArtLibrary.h"
#include "tools/demo-content/DemoFonts.h"
#include "tools/demo-content/FontCatalogEnvelope.h"
#include "tools/demo-content/TemplateBuilder.h"
#include "tools/demo-content/Templates.h"
#include "tools/demo-content/ZipWriter.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

// Writes files below the folder being built.
class Stage {
 public:
  explicit Stage(fs::path root) : m_root(std::move(root)) {}
  const fs::path& root() const { return m_root; }

  void put(const std::string& relative, ByteView bytes) {
    // relative must not start with a slash: joining an absolute path with / drops m_root, and the
    // file would land outside the staging folder.
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    writeWholeFile(path, bytes);
  }
  void putText(const std::string& relative, const std::string& text) { put(relative, asBytes(text)); }
  void putJson(const std::string& relative, const Json& json) { putText(relative, json.dump(2) + "\n"); }

 private:
  fs::path m_root;
};

// generate() needs a real last name to build the sibling's name from. A path such as "demo/" has
// an empty filename after normalising, and its parent_path is the same folder without the slash.
fs::path normalisedOut(const fs::path& out) {
  if (out.empty()) throw std::runtime_error("no output folder given");
  fs::path path = fs::absolute(out).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

// Whether the folder may be replaced: missing, empty, or made by an earlier run.
void checkReplaceable(const fs::path& out) {
  std::error_code error;
  if (!fs::exists(out, error)) return;
  if (!fs::is_directory(out, error)) throw std::runtime_error(out.string() + ": exists and is not a folder");
  // A test that fails with an error counts as false, so a folder that cannot be inspected ends in
  // the refusal below. Only the marker's presence matters; its text is not read.
  if (fs::is_empty(out, error) || fs::exists(out / DemoContentGenerator::kMarkerFile, error)) return;
  throw std::runtime_error(out.string() + ": the folder holds files the demo content generator did not write (no " +
                           DemoContentGenerator::kMarkerFile + "); choose another folder or empty it");
}

// Two pictures under "BG_IMAGES" get the ids 1 and 2 in one array below that key. Ids are
// positions, so inserting a picture renumbers the ones after it.
Json pictureCatalog(const char* key, const std::vector<Artwork>& pictures) {
  Json list = Json::array();
  int id = 1;
  for (const Artwork& art : pictures) list.push_back({{"id", id++}, {"image", art.file}});
  return {{key, list}};
}

// Folder and file name are joined as plain text, so folder has to end with a slash.
void writePictures(Stage& stage, ArtLibrary& art, const std::string& folder, const std::vector<Artwork>& pictures) {
  for (const Artwork& picture : pictures) stage.put(folder + picture.file, art.png(picture.file));
}

// stickerId runs on across categories: after a first category of four stickers, the next one
// starts at id 5. A sticker refers to its category by name, not id, so both catalogs take the name
// from the same Category.
void writeStickers(Stage& stage, ArtLibrary& art) {
  const std::string folder = DemoContentGenerator::servedPath(Const::sticker_contentImg_path());
  Json categories = Json::array();
  Json contents = Json::array();
  int categoryId = 1;
  int stickerId = 1;
  for (const Stickers::Category& category : art.stickerCategories()) {
    categories.push_back({{"id", categoryId++}, {"name", category.name}});
    for (const Artwork& sticker : category.stickers) {
      contents.push_back({{"id", stickerId++}, {"category", category.name}, {"image", sticker.file}});
    }
    writePictures(stage, art, folder, category.stickers);
  }
  stage.putJson(DemoContentGenerator::servedPath(Const::sticker_categoryImg_json()), {{"STICKERS_IMAGES", categories}});
  stage.putJson(DemoContentGenerator::servedPath(Const::sticker_contentImg_json()), {{"STICKERS_CAT_IMAGE", contents}});
}

// design.name is the stem of both the thumbnail and the package, so two designs of the same name
// would overwrite each other's files.
void writeTemplates(Stage& stage, ArtLibrary& art, const DemoFonts& fonts) {
  TemplateBuilder builder(fonts, art);
  const std::string thumbnails = DemoContentGenerator::servedPath(Const::tamplate_catImg_path());
  const std::string packages = DemoContentGenerator::servedPath(Const::tamplate_content_path());
  Json categories = Json::array();
  int categoryId = 1;
  for (const std::string& name : Templates::categories()) categories.push_back({{"id", categoryId++}, {"name", name}});
  Json contents = Json::array();
  int templateId = 1;
  for (const Templates::Design& design : Templates::all()) {
    const std::string thumbnail = design.name + ".png";
    const std::string package = design.name + ".zip";
    contents.push_back(
        {{"id", templateId++}, {"category", design.category}, {"image", thumbnail}, {"android_asset", package}});
    stage.put(thumbnails + thumbnail, builder.thumbnail(design)->encodePng());
    ZipWriter zip;
    for (auto& [name, bytes] : builder.packageFiles(design)) {
      // PNG data is already deflated, and deflating it again would save next to nothing, so
      // pictures are stored as they are.
      const bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
      zip.add(name, std::move(bytes), picture ? ZipWriter::Compression::Store : ZipWriter::Compression::Deflate);
    }
    // The zip is written without Stage::put, which would have made the folder, so it is made here;
    // once it exists the call does nothing.
    fs::create_directories(stage.root() / packages);
    zip.write(stage.root() / packages / package);
  }
  stage.putJson(DemoContentGenerator::servedPath(Const::tamplate_cat_json()), {{"HOME_CATEGORY", categories}});
  stage.putJson(DemoContentGenerator::servedPath(Const::tamplate_content_json()), {{"HOME_CONTENT", contents}});
}

// The sealed catalog goes through putText because it is no longer JSON. dump() keeps characters
// outside ASCII as UTF-8, so a family name that holds one makes seal() throw, which ends the run.
void writeFonts(Stage& stage, const DemoFonts& fonts, const std::string& passPhrase) {
  const std::string folder = DemoContentGenerator::servedPath(Const::watermark_fontData());
  Json entries = Json::array();
  int id = 1;
  for (const DemoFonts::Package& package : fonts.packages()) {
    entries.push_back({{"id", id++}, {"name", package.font->familyName()}, {"android_asset", package.asset}});
    stage.put(folder + package.asset, readWholeFile(package.source));
  }
  const Json catalog = {{"FONT_CONTENT", entries}};
  stage.putText(DemoContentGenerator::servedPath(Const::watermark_fonturl()),
                FontCatalogEnvelope::seal(catalog.dump(2), passPhrase));
}

// Needs at least one card, since front() is undefined on an empty list. The other app's entry
// reuses the first card's picture, so it adds no file.
void writeAds(Stage& stage, ArtLibrary& art) {
  const std::string folder = DemoContentGenerator::servedPath(Const::custom_native_ad_img_path());
  Json cards = Json::array();
  for (const AdCards::Card& card : art.adCards()) {
    cards.push_back({{"platform", card.platform}, {"url", card.url}, {"image", card.picture.file}});
    stage.put(folder + card.picture.file, art.png(card.picture.file));
  }
  // Another app's member comes first: the feed is shared, and each app takes the first member that names it.
  const AdCards::Card& first = art.adCards().front();
  Json otherApp = Json::array({{{"platform", first.platform}, {"url", first.url}, {"image", first.picture.file}}});
  Json members = Json::object();
  members["com.letrova.greetings"] = otherApp;
  members[AdCards::kAppPackage] = cards;
  stage.putJson(DemoContentGenerator::servedPath(Const::custom_ads()), {{"customads", Json::array({members})}});
}

std::string indexPage(std::uint64_t seed) {
  auto link = [](const std::string& address) {
    const std::string path = DemoContentGenerator::servedPath(address);
    return "  <li><a href=\"" + path + "\">" + path + "</a></li>\n";
  };
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Letrova demo content</title></head>\n"
         "<body>\n<h1>Letrova demo content</h1>\n<p>Made by letrova-demo-content with seed " +
         std::to_string(seed) + ". The catalogs:</p>\n<ul>\n" + link(Const::tamplate_cat_json()) +
         link(Const::tamplate_content_json()) + link(Const::bg_images_json()) + link(Const::frame_images_json()) +
         link(Const::sticker_categoryImg_json()) + link(Const::sticker_contentImg_json()) +
         link(Const::pattern_images_json()) + link(Const::watermark_fonturl()) + link(Const::custom_ads()) +
         "</ul>\n</body></html>\n";
}

void writeAll(Stage& stage, const DemoContentOptions& options) {
  const DemoFonts fonts;
  ArtLibrary art(fonts, options.seed);

  writePictures(stage, art, DemoContentGenerator::servedPath(Const::bg_images_path()), art.backgrounds());
  stage.putJson(DemoContentGenerator::servedPath(Const::bg_images_json()),
                pictureCatalog("BG_IMAGES", art.backgrounds()));
  writePictures(stage, art, DemoContentGenerator::servedPath(Const::frame_images_path()), art.frames());
  stage.putJson(DemoContentGenerator::servedPath(Const::frame_images_json()),
                pictureCatalog("FRAME_IMAGES", art.frames()));
  writeStickers(stage, art);
  writePictures(stage, art, DemoContentGenerator::servedPath(Const::pattern_images_path()), art.patterns());
  stage.putJson(DemoContentGenerator::servedPath(Const::pattern_images_json()),
                pictureCatalog("PATTERN_IMAGES", art.patterns()));
  writeTemplates(stage, art, fonts);
  writeFonts(stage, fonts, options.passPhrase);
  writeAds(stage, art);
  stage.putText(DemoContentGenerator::kIndexPage, indexPage(options.seed));
  // Without this file a later run would refuse to replace the folder, which is then neither empty
  // nor marked.
  stage.putText(DemoContentGenerator::kMarkerFile, "letrova-demo-content seed " + std::to_string(options.seed) + "\n");
}

DemoContentSummary summarise(const fs::path& folder) {
  DemoContentSummary summary;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    ++summary.files;
    summary.bytes += item.file_size();
  }
  return summary;
}

}  // namespace

std::string DemoContentGenerator::servedPath(const std::string& address) {
  const std::string& base = Const::serverUrl();
  // An address equal to the base is refused as well, so the returned path is never empty. The
  // prefix is compared as plain text, letter case included.
  if (address.size() <= base.size() || address.compare(0, base.size(), base) != 0) {
    throw std::logic_error(address + " is not below the content server " + base +
                           "; the demo content puts every server in the content server's folder");
  }
  return address.substr(base.size());
}

DemoContentSummary DemoContentGenerator::generate(const DemoContentOptions& options) {
  const fs::path out = normalisedOut(options.out);
  // Checked before anything is created, so a refusal leaves the disk as it was.
  checkReplaceable(out);
  fs::create_directories(out.parent_path());
  // For the output /srv/demo the pattern is /srv/.demo.partial-XXXXXX. mkdtemp needs the six X at
  // the end and writes the chosen letters over them in pattern itself, so stagePath can be taken
  // from it only after the call.
  std::string pattern = (out.parent_path() / ("." + out.filename().string() + ".partial-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(out.parent_path().string() + ": cannot create a folder to build the demo content in");
  }
  const fs::path stagePath = pattern;
  try {
    Stage stage(stagePath);
    writeAll(stage, options);
    fs::permissions(stagePath, fs::perms(0755));  // mkdtemp makes it private; the folder is served
    // rename cannot replace a folder that still holds files, so the old one is removed first, and
    // only once the new content is complete.
    if (fs::exists(out)) fs::remove_all(out);
    fs::rename(stagePath, out);
  } catch (...) {
    // The error_code form keeps a failed cleanup from throwing and hiding the exception that is
    // passed on.
    std::error_code ignored;
    fs::remove_all(stagePath, ignored);
    throw;
  }
  return summarise(out);
}

}  // namespace letrova
