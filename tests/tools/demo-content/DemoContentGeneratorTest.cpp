// The demo content as the app will meet it: the catalogs in the layouts its readers expect, every address they name
// present, the encrypted font catalog, the template packages as the editor unpacks and opens them, the
// advertisement feed, the folder served by the content server, and the same bytes for the same seed.
//
// The expected layouts are written here from what the app reads, not taken from the generator.

#include "tools/demo-content/DemoContentGenerator.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/ValueText.h"
#include "platform/device/ChildProcess.h"
#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Ascii.h"
#include "platform/formats/Base64.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"
#include "platform/formats/SafePath.h"
#include "platform/formats/Sha256.h"
#include "platform/formats/ZipExtractor.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GradientEffect.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/Texture.h"
#include "tests/platform/formats/TempFolder.h"
#include "tests/tools/demo-content/GeneratedContent.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using testing::filesBelow;
using testing::generatedContent;
using testing::runGenerator;
using testing::TempFolder;

// The font catalog's pass phrase as the app has it compiled in.
constexpr const char* kPassPhrase = "2913704452386190";
// The path is relative, with no leading slash, because it serves three uses: it is joined to the
// generated folder, prefixed with "/" to form a request path, and passed to the decoder and parser
// as the name of their source.
constexpr const char* kFontCatalog = "fontserver/uploads/json/fontcontents.json";
constexpr const char* kFontFolder = "fontserver/uploads/android/font_contents/";
constexpr const char* kFeed = "adserver/json/customad1.json";
constexpr const char* kCardFolder = "adserver/upload/";
// Looked for as a substring of the feed's member names, so a member may carry more text than the
// package name alone.
constexpr const char* kAppPackage = "com.letrova.app";

// A field of a catalog element that names a file, and the folder below the server root that holds it.
struct FileField {
  const char* field;
  const char* folder;
};

// One row drives two tests: the layout test checks its fields and files, and the server test
// requests its path. A catalog added to the table is therefore covered by both.
struct CatalogLayout {
  const char* file;  // below the content server's root
  const char* key;
  std::vector<const char*> textFields;  // fields read as text that must be there
  std::vector<FileField> files;
};

// The table is a function-local static, so the returned reference stays valid for the whole run.
// An empty field list in a row means that this check is skipped for that catalog.
const std::vector<CatalogLayout>& plainCatalogs() {
  static const std::vector<CatalogLayout> layouts = {
      {"uploads/json/homecategory.json", "HOME_CATEGORY", {"name"}, {}},
      {"uploads/json/homecontents.json",
       "HOME_CONTENT",
       {"category"},
       {{"image", "images/home_contents/"}, {"android_asset", "uploads/android/home_contents/"}}},
      {"uploads/json/bgimages.json", "BG_IMAGES", {}, {{"image", "images/bg_category/"}}},
      {"uploads/json/frameimages.json", "FRAME_IMAGES", {}, {{"image", "images/frame_category/"}}},
      {"uploads/json/stickercategory.json", "STICKERS_IMAGES", {"name"}, {}},
      {"uploads/json/stickercontent.json", "STICKERS_CAT_IMAGE", {"category"}, {{"image", "images/sticker_contents/"}}},
      {"uploads/json/patternimages.json", "PATTERN_IMAGES", {}, {{"image", "images/pattern_category/"}}},
  };
  return layouts;
}

// Parses the file afresh on each call and returns the document by value. Callers keep it in a
// named local before taking references into it; a reference into the temporary would dangle.
Json catalog(const std::string& file) { return JsonReader::parseFile(generatedContent() / file); }

// The elements of a catalog's list, which must be a non-empty array of objects.
const Json& elementsOf(const Json& json, const std::string& key, const std::string& file) {
  // These are EXPECT checks because fatal googletest assertions only compile in functions
  // returning void. Execution goes on after a failure, and the caller must keep json alive while
  // it uses the returned list.
  EXPECT_TRUE(json.is_object()) << file;
  const Json& list = JsonReader::arrayOf(json, key);
  EXPECT_FALSE(list.empty()) << file << ": " << key << " is missing or empty";
  return list;
}

// Collects one text field from each element in catalog order and keeps duplicates. The category
// test relies on the duplicates, since it compares the number of names with the number of distinct
// ones.
std::vector<std::string> textsOf(const std::string& file, const std::string& key, const std::string& field) {
  std::vector<std::string> texts;
  const Json json = catalog(file);
  for (const Json& element : JsonReader::arrayOf(json, key)) texts.push_back(JsonReader::textOf(element, field));
  EXPECT_FALSE(texts.empty()) << file << ": no " << key;
  return texts;
}

// Undoes the envelope from the outside in: Base64 to cipher bytes, AES-256-CBC with the SHA-256
// digest of the pass phrase as its 32-byte key, then ASCII to text. The IV must equal the one used
// for encryption, or CBC garbles the first 16-byte block.
std::string decryptFontCatalog(const std::string& envelope, const std::string& passPhrase) {
  const Bytes cipherText = Base64::decode(envelope, kFontCatalog);
  return Ascii::decode(Aes256Cbc::decrypt(cipherText, Sha256::digest(passPhrase), Aes256Cbc::Iv{}, kFontCatalog));
}

// Whether every character of text has a glyph in the font (glyph 0 is the missing-glyph box).
bool hasGlyphsFor(const gfx::Font& font, const std::string& text) {
  // The test for an empty result is needed because none_of is true for an empty range, so a text
  // that shaped to nothing would otherwise count as covered.
  const auto glyphs = font.shape(text, 0, text.size());
  return !glyphs.empty() &&
         std::none_of(glyphs.begin(), glyphs.end(), [](const gfx::ShapedGlyph& g) { return g.glyphId == 0; });
}

TEST(DemoContentGeneratorTest, PlainCatalogsHaveTheReadersLayoutAndNameFilesThatExist) {
  for (const CatalogLayout& layout : plainCatalogs()) {
    SCOPED_TRACE(layout.file);
    const Json json = catalog(layout.file);
    const Json& elements = elementsOf(json, layout.key, layout.file);
    for (const Json& element : elements) {
      ASSERT_TRUE(element.is_object());
      for (const char* field : layout.textFields) {
        // Presence is checked before indexing because operator[] on a const JSON object has
        // undefined behaviour for a missing key. The fatal form stops the test before get would
        // throw on a value of another type.
        ASSERT_TRUE(element.contains(field) && element[field].is_string()) << field << " in " << element.dump();
        EXPECT_FALSE(element[field].get<std::string>().empty()) << field;
      }
      for (const FileField& file : layout.files) {
        ASSERT_TRUE(element.contains(file.field) && element[file.field].is_string()) << element.dump();
        const std::string name = element[file.field].get<std::string>();
        // The app appends the name to an address and to a cache folder: it must be one plain file name.
        EXPECT_TRUE(isSafeRelativeName(name) && name.find('/') == std::string::npos) << name;
        // The name is joined to the folder from the layout row, so a file that exists in a
        // different picture folder still fails.
        EXPECT_TRUE(fs::is_regular_file(generatedContent() / file.folder / name)) << file.folder << name;
      }
    }
  }
}

// Checks both category and item catalog pairs in two directions: each item must name a listed
// category, and each listed category must be named by at least one item.
TEST(DemoContentGeneratorTest, EveryCategoryIsNamedOnceAndHoldsItems) {
  // Items find their category by exact name; a category listed twice leaves its second row empty.
  struct Pair {
    const char* categories;
    const char* categoryKey;
    const char* items;
    const char* itemKey;
  };
  const Pair pairs[] = {
      {"uploads/json/homecategory.json", "HOME_CATEGORY", "uploads/json/homecontents.json", "HOME_CONTENT"},
      {"uploads/json/stickercategory.json", "STICKERS_IMAGES", "uploads/json/stickercontent.json",
       "STICKERS_CAT_IMAGE"},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.items);
    const std::vector<std::string> names = textsOf(pair.categories, pair.categoryKey, "name");
    const std::set<std::string> unique(names.begin(), names.end());
    // The set drops repeats, so the sizes differ as soon as one name is listed twice: three names
    // with one repeat give 2 against 3.
    EXPECT_EQ(unique.size(), names.size());
    std::map<std::string, int> counts;
    for (const std::string& category : textsOf(pair.items, pair.itemKey, "category")) {
      EXPECT_TRUE(unique.count(category)) << "item in unknown category \"" << category << "\"";
      ++counts[category];
    }
    // Indexing the map inserts a zero for a category that no item named, so an empty category
    // shows up as 0 and fails here instead of being skipped.
    for (const std::string& name : names) EXPECT_GT(counts[name], 0) << "empty category " << name;
  }
}

// Loads each picture named by the five picture catalogs, counts its fully opaque pixels and the
// fully clear ones in its middle, and then judges the counts by how the picture is used.
TEST(DemoContentGeneratorTest, PicturesDecodeAndSuitTheirUse) {
  enum class Use { Background, Frame, Sticker, Pattern, Thumbnail };
  struct Kind {
    const char* catalog;
    const char* key;
    const char* folder;
    Use use;
  };
  const Kind kinds[] = {
      {"uploads/json/bgimages.json", "BG_IMAGES", "images/bg_category/", Use::Background},
      {"uploads/json/frameimages.json", "FRAME_IMAGES", "images/frame_category/", Use::Frame},
      {"uploads/json/stickercontent.json", "STICKERS_CAT_IMAGE", "images/sticker_contents/", Use::Sticker},
      {"uploads/json/patternimages.json", "PATTERN_IMAGES", "images/pattern_category/", Use::Pattern},
      {"uploads/json/homecontents.json", "HOME_CONTENT", "images/home_contents/", Use::Thumbnail},
  };
  for (const Kind& kind : kinds) {
    for (const std::string& name : textsOf(kind.catalog, kind.key, "image")) {
      SCOPED_TRACE(std::string(kind.folder) + name);
      const gfx::TexturePtr picture = gfx::Texture::loadFile(generatedContent() / kind.folder / name);
      const int w = picture->width();
      const int h = picture->height();
      ASSERT_GE(w, 64);
      EXPECT_EQ(w, h) << "the canvas and the catalog tiles are square";
      int samples = 0;
      int opaque = 0;
      int middle = 0;
      int clearMiddle = 0;
      const auto pixels = picture->pixels();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Pixels are four bytes each, row by row, with alpha last. At width 64 the pixel x = 2,
          // y = 1 has its alpha at (64 + 2) * 4 + 3 = 267. The cast makes the index arithmetic run
          // in size_t instead of int.
          const std::uint8_t a = pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
          ++samples;
          if (a == 255) ++opaque;
          // Both bounds are strict, so the quarter lines themselves are left out. For a 64 x 64
          // picture x and y run from 17 to 47, which makes 31 * 31 = 961 middle pixels.
          if (x > w / 4 && x < 3 * w / 4 && y > h / 4 && y < 3 * h / 4) {
            ++middle;
            if (a == 0) ++clearMiddle;
          }
        }
      }
      switch (kind.use) {
        case Use::Background:
        case Use::Pattern:
        case Use::Thumbnail:
          EXPECT_EQ(opaque, samples) << "a hole in the picture would show the canvas through it";
          break;
        case Use::Frame:
          // The middle half stays clear so the creation shows through; the border is drawn.
          EXPECT_EQ(clearMiddle, middle) << "the frame covers its middle";
          // Without this a wholly transparent picture would pass as a frame, since its middle is
          // clear too.
          EXPECT_GT(opaque, 0);
          break;
        case Use::Sticker:
          for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            EXPECT_EQ(picture->getPixel(x, y).a, 0) << "corner " << x << "," << y;
          }
          // Guards against a sticker that is nearly or wholly transparent, which the corner check
          // alone would accept. The division is integral: 64 x 64 gives 4096 / 5 = 819, so at
          // least 820 opaque pixels are needed.
          EXPECT_GT(opaque, samples / 5);
          break;
      }
    }
  }
}

// Follows the font catalog from envelope to usable font: the raw file must fail to parse as JSON,
// the decrypted text must parse, and each entry must lead to a font file that loads and can draw a
// sample greeting.
TEST(DemoContentGeneratorTest, FontCatalogDecryptsWithThePassPhraseToEntriesWhosePackagesExist) {
  const std::string envelope = readWholeText(generatedContent() / kFontCatalog);
  EXPECT_THROW(JsonReader::parse(envelope, kFontCatalog), FormatError) << "the font catalog must not be plain JSON";

  const std::string plain = decryptFontCatalog(envelope, kPassPhrase);
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
  // the comparison with 0x80.
  EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  const Json json = JsonReader::parse(plain, kFontCatalog);
  const Json& entries = elementsOf(json, "FONT_CONTENT", kFontCatalog);
  std::set<std::string> assets;
  for (const Json& entry : entries) {
    ASSERT_TRUE(entry.contains("android_asset") && entry["android_asset"].is_string()) << entry.dump();
    const std::string asset = entry["android_asset"].get<std::string>();
    SCOPED_TRACE(asset);
    EXPECT_TRUE(isSafeRelativeName(asset) && asset.find('/') == std::string::npos);
    // insert reports false in second when the name is already in the set, which is how a repeated
    // entry is caught.
    EXPECT_TRUE(assets.insert(asset).second) << "listed twice";
    // A font package is one font file; the app finds the font by the package's file name.
    const gfx::FontPtr font = gfx::Font::loadFile(generatedContent() / kFontFolder / asset);
    EXPECT_EQ(font->name(), asset);
    EXPECT_TRUE(hasGlyphsFor(*font, "Happy Birthday Anna & Tom"));
  }

  // Another pass phrase gives no catalog: either the padding check fails or the text is no JSON.
  bool opened = false;
  // The flag is set only if decryption and parsing both return. Only FormatError counts as a
  // proper refusal; an exception of another type leaves the test body and fails the test.
  try {
    JsonReader::parse(decryptFontCatalog(envelope, "1111222233334444"), kFontCatalog);
    opened = true;
  } catch (const FormatError&) {}
  EXPECT_FALSE(opened);
}

// Unpacks each template package into its own folder, loads its document, and checks the values and
// files that the document names. Names are gathered on the way, so that at the end the folder can
// be compared with them.
TEST(DemoContentGeneratorTest, TemplatePackagesUnpackAndOpenWithEveryFileTheyName) {
  TempFolder unpacked;
  const Json contents = catalog("uploads/json/homecontents.json");
  for (const Json& element : JsonReader::arrayOf(contents, "HOME_CONTENT")) {
    const std::string package = JsonReader::textOf(element, "android_asset");
    SCOPED_TRACE(package);
    // The length check demands at least one character before the suffix. A package called ".zip"
    // alone would otherwise give an empty folder name and unpack straight into the shared
    // temporary folder.
    ASSERT_TRUE(package.size() > 4 && package.ends_with(".zip"));
    // As the app does it: the folder is the package name without ".zip".
    const fs::path folder = unpacked / package.substr(0, package.size() - 4);
    ZipExtractor::extract(generatedContent() / "uploads/android/home_contents" / package, folder);

    const fs::path documentFile = folder / "item_data.xml";
    const ItemDatabase document = loadItemDatabase(documentFile);
    // Loading and writing again must reproduce the file byte for byte, so differences in layout,
    // order or number format count as failures even when the document means the same.
    EXPECT_EQ(readWholeText(documentFile), writeItemDatabaseXml(document)) << "not in the form the editor writes";
    ASSERT_FALSE(document.list.empty());

    // Starts with the document itself and grows through the picture lambda and the font check
    // below. A new kind of file reference has to be added here too, or the final comparison
    // reports its file as unnamed.
    std::set<std::string> named = {"item_data.xml"};
    // An absent field is a failure, while an empty one is accepted as no picture. The fatal
    // assertion returns from the lambda only, so the checks after the call still run.
    auto picture = [&](const std::optional<std::string>& name, const char* field) {
      ASSERT_TRUE(name.has_value()) << field;
      if (name->empty()) return;
      EXPECT_NO_THROW(gfx::Texture::loadFile(folder / *name)) << field << " " << *name;
      named.insert(*name);
    };
    // Returns 0 for an absent or unreadable number so that checking can go on. For a width or
    // height that zero then fails the canvas check as well.
    auto number = [](const std::optional<std::string>& text, const char* field) {
      EXPECT_TRUE(text && parseNumberText(*text)) << field << " " << text.value_or("(absent)");
      return text ? parseNumberText(*text).value_or(0.0f) : 0.0f;
    };
    // Layers are placed from the middle of the 1080 x 1080 canvas and must stay on it.
    auto onCanvas = [](float x, float y, float width, float height, const std::string& what) {
      EXPECT_GT(width, 0.0f) << what;
      EXPECT_GT(height, 0.0f) << what;
      // 540 is half of 1080. A layer at x = 300 with width 400 reaches 500 and fits; with width
      // 500 it reaches 550 and fails. The box is taken unrotated.
      EXPECT_LE(std::abs(x) + width / 2, 540.0f) << what << " leaves the canvas";
      EXPECT_LE(std::abs(y) + height / 2, 540.0f) << what << " leaves the canvas";
    };
    for (const ItemEntry& page : document.list) {
      picture(page.bgImage, "bgImage");
      if (page.bgImage && page.bgImage->empty()) {
        EXPECT_TRUE(page.bgColor && parseColorText(*page.bgColor)) << "a page without a picture needs a colour";
      }
      picture(page.frameImg, "frameImg");
      for (const StickersDetails& sticker : page.stickerDetails) {
        // The picture lambda lets an empty name pass, so a sticker without a picture has to be
        // rejected before the call.
        ASSERT_TRUE(sticker.StickerUrl && !sticker.StickerUrl->empty());
        picture(sticker.StickerUrl, "StickerUrl");
        onCanvas(number(sticker.stickerPosX, "stickerPosX"), number(sticker.stickerPosY, "stickerPosY"),
                 number(sticker.stickerWidth, "stickerWidth"), number(sticker.stickerHeight, "stickerHeight"),
                 *sticker.StickerUrl);
      }
      ASSERT_FALSE(page.textNameDetails.empty()) << "a name-art template shows a name";
      for (const TextDetails& text : page.textNameDetails) {
        ASSERT_TRUE(text.text && !text.text->empty());
        SCOPED_TRACE(*text.text);
        picture(text.maskImg, "maskImg");
        if (text.maskImg && !text.maskImg->empty()) {
          // Applying colour style 1, 2 or 3 after the pattern hides the pattern again.
          EXPECT_TRUE(text.colorStyle < 1 || text.colorStyle > 3) << "the pattern would not show";
        }
        ASSERT_TRUE(text.fontName && !text.fontName->empty());
        // The document holds the font name without the "_andri" suffix that the packaged file
        // carries. The name added to the set is the full file name, because that is what the
        // folder listing returns.
        const fs::path fontFile = folder / (*text.fontName + "_andri");
        ASSERT_TRUE(fs::is_regular_file(fontFile)) << fontFile;
        named.insert(fontFile.filename().string());
        const gfx::FontPtr font = gfx::Font::loadMemory(readWholeFile(fontFile), *text.fontName);
        // Glyphs are checked for the plain text, with the markup taken out, so the font is not
        // required to cover characters that occur only in tags.
        const std::string plain = gfx::RichText::parse(*text.text).plain;
        EXPECT_TRUE(hasGlyphsFor(*font, plain)) << "the font lacks letters of the text";
        ASSERT_TRUE(text.textSize && parseIntegerText(*text.textSize));
        EXPECT_GT(*parseIntegerText(*text.textSize), 0);
        for (const auto& [value, field] : {std::pair{&text.textRotateX, "textRotateX"},
                                           {&text.textRotateY, "textRotateY"},
                                           {&text.textOpacity, "textOpacity"},
                                           {&text.shadowOpacity, "shadowOpacity"},
                                           {&text.scale, "scale"}}) {
          number(*value, field);
        }
        onCanvas(number(text.textPosX, "textPosX"), number(text.textPosY, "textPosY"),
                 number(text.textWidth, "textWidth"), number(text.textHeight, "textHeight"), plain);
        // Each style needs different fields: 1 a single colour, 2 a known gradient direction and
        // four colours, 3 colour tags in the text plus a first colour. Apart from these only style
        // 0 is accepted.
        switch (text.colorStyle) {
          case 1:
            EXPECT_TRUE(text.shaderColor1 && parseColorText(*text.shaderColor1));
            break;
          case 2:
            EXPECT_TRUE(text.direction && gfx::gradientDirectionFromName(*text.direction)) << "direction";
            for (const auto* colour :
                 {&text.shaderColor1, &text.shaderColor2, &text.shaderColor3, &text.shaderColor4}) {
              EXPECT_TRUE(*colour && parseColorText(**colour));
            }
            break;
          case 3:
            EXPECT_NE(text.text->find("</color>"), std::string::npos);
            EXPECT_TRUE(text.shaderColor1 && parseColorText(*text.shaderColor1)) << "the cycle needs a colour";
            break;
          default:
            EXPECT_EQ(text.colorStyle, 0);
            break;
        }
      }
    }
    std::vector<std::string> files = filesBelow(folder);
    // Equality works both ways: a packed file that the document doesn't name fails, and so does a
    // named file that is not in the folder. Using sets lets several layers share one picture or
    // font.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), named) << "files the document does not name";
  }
}

// Checks the fields and pictures of all members of the first element, then picks the member meant
// for this app and counts the cards it would show.
TEST(DemoContentGeneratorTest, FeedShowsCardsToThisAppWithPicturesThatExist) {
  const Json feed = catalog(kFeed);
  const Json& apps = JsonReader::arrayOf(feed, "customads");
  ASSERT_FALSE(apps.empty());
  ASSERT_TRUE(apps[0].is_object());
  std::string chosen;
  for (const auto& [member, entries] : apps[0].items()) {
    ASSERT_TRUE(entries.is_array()) << member;
    for (const Json& entry : entries) {
      for (const char* field : {"platform", "url", "image"}) {
        ASSERT_TRUE(entry.contains(field) && entry[field].is_string()) << member << ": " << entry.dump();
      }
      const std::string image = entry["image"].get<std::string>();
      // Takes the part after the last slash. With no slash find_last_of gives npos, and npos + 1
      // wraps to 0, so the whole name is kept: "a/b.png" gives "b.png" and "b.png" stays as it is.
      const std::string cached = image.substr(image.find_last_of('/') + 1);
      EXPECT_TRUE(isSafeRelativeName(cached)) << image;
      EXPECT_NO_THROW(gfx::Texture::loadFile(generatedContent() / kCardFolder / image)) << image;
    }
    // The first matching member in iteration order wins; later ones that also contain the package
    // name are checked above but not counted.
    if (chosen.empty() && member.find(kAppPackage) != std::string::npos) chosen = member;
  }
  ASSERT_FALSE(chosen.empty()) << "no member names " << kAppPackage;
  EXPECT_EQ(chosen.find("disable"), std::string::npos);
  int shown = 0;
  for (const Json& entry : apps[0][chosen]) {
    // A card counts when it is for android and its url does not contain the chosen member name, so
    // a card that links to the app itself is left out.
    if (entry["platform"] == "android" && entry["url"].get<std::string>().find(chosen) == std::string::npos) ++shown;
  }
  EXPECT_GE(shown, 2);
}

// Starts the real server on the generated folder and compares its replies with the files on disk.
// Port 0 lets the system pick a free port, so tests running side by side don't collide; the
// server's first line tells which one it got.
TEST(DemoContentGeneratorTest, ContentServerServesTheProbePageAndEveryCatalog) {
  auto server = ChildProcess::start(
      {LETROVA_CONTENT_SERVER_PROGRAM, "--root", generatedContent().string(), "--port", "0", "--log", "/dev/null"},
      ChildProcess::Output::Capture);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The wait ends on the first full line, on the server's exit or at the deadline. Waiting for the
  // newline ensures the port number is not read half written.
  while (server->output().find('\n') == std::string::npos && !server->poll() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string line = server->output();
  const std::string prefix = "listening http://127.0.0.1:";
  // Searching backwards from position 0 can match only at the very start. The assertion is fatal
  // because the next line cuts the prefix off and would otherwise convert unrelated text.
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  // stoi stops at the first character that is not a digit, so the line end after the port does no
  // harm.
  const int port = std::stoi(line.substr(prefix.size()));

  httplib::Client client("127.0.0.1", port);
  std::vector<std::string> paths = {"/index.html", std::string("/") + kFontCatalog, std::string("/") + kFeed};
  for (const CatalogLayout& layout : plainCatalogs()) paths.push_back(std::string("/") + layout.file);
  for (const std::string& path : paths) {
    const auto response = client.Get(path);
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, 200) << path;
    // substr(1) drops the leading slash. Joining an absolute path to the generated folder would
    // replace the folder instead of extending it.
    EXPECT_EQ(response->body, readWholeText(generatedContent() / path.substr(1))) << path;
  }
  server->terminate();
}

// The shared content comes from the default seed, so the run with seed 1 must match it byte for
// byte. The run with seed 2 must give the same file names, with differences only in the kinds of
// file listed below.
TEST(DemoContentGeneratorTest, SameSeedGivesTheSameBytesAndAnotherSeedOnlyOtherPictures) {
  TempFolder temp;
  const fs::path again = temp / "again";
  const fs::path other = temp / "other";
  ASSERT_EQ(runGenerator({"--out", again.string(), "--seed", "1"}).status, 0);
  ASSERT_EQ(runGenerator({"--out", other.string(), "--seed", "2"}).status, 0);

  const std::vector<std::string> files = filesBelow(generatedContent());
  // Equal listings are required before going on, because the loop reads each listed file from both
  // new folders.
  ASSERT_EQ(filesBelow(again), files);
  ASSERT_EQ(filesBelow(other), files);
  std::vector<std::string> differing;
  for (const std::string& file : files) {
    const Bytes original = readWholeFile(generatedContent() / file);
    EXPECT_EQ(readWholeFile(again / file), original) << file;
    if (readWholeFile(other / file) != original) differing.push_back(file);
  }
  for (const std::string& file : differing) {
    SCOPED_TRACE(file);
    // The catalogs and fonts do not depend on the seed; pictures, packages and the two notes that name it do.
    EXPECT_TRUE(file.ends_with(".png") || file.ends_with(".zip") || file == "index.html" ||
                file == ".letrova-demo-content");
  }
  // The loop above passes trivially when nothing differs, so this line proves that the seed has an
  // effect at all.
  EXPECT_TRUE(std::find(differing.begin(), differing.end(), "images/bg_category/bg_confetti.png") != differing.end());
}

TEST(DemoContentGeneratorTest, KeyFileSetsThePassPhraseWhichIsNeverPrinted) {
  TempFolder temp;
  const std::string key = "7777000011112222";
  // The file ends in a newline, but the catalog is decrypted below with the bare key, so the
  // generator has to leave the line end out of the pass phrase.
  writeWholeFile(temp / "key", asBytes(key + "\n"));
  const fs::path out = temp / "out";
  const auto run = runGenerator({"--out", out.string(), "--catalog-key-file", (temp / "key").string()});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find(key), std::string::npos) << run.output;
  const std::string envelope = readWholeText(out / kFontCatalog);
  EXPECT_NO_THROW(JsonReader::parse(decryptFontCatalog(envelope, key), kFontCatalog));
  EXPECT_NE(envelope, readWholeText(generatedContent() / kFontCatalog));

  // A later run replaces its own earlier output whole: nothing that was added to it survives.
  writeWholeFile(out / "stray.txt", asBytes("left behind"));
  // This run names no key file, so it falls back to the default pass phrase, and the catalog must
  // again equal the shared one.
  ASSERT_EQ(runGenerator({"--out", out.string()}).status, 0);
  EXPECT_FALSE(fs::exists(out / "stray.txt"));
  EXPECT_EQ(readWholeText(out / kFontCatalog), readWholeText(generatedContent() / kFontCatalog));
}

// Runs the generator with arguments it must refuse and expects status 2 for those, and status 1
// for a folder that already holds someone else's file. Afterwards the folder must be just as it
// was.
TEST(DemoContentGeneratorTest, RefusesBadArgumentsAndFoldersItDidNotWrite) {
  TempFolder temp;
  writeWholeFile(temp / "notes.txt", asBytes("mine"));
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {{}, 2},
      {{"--out"}, 2},
      {{"--out", (temp / "a").string(), "--seed", "twelve"}, 2},
      {{"--out", (temp / "a").string(), "--content-url", "http://127.0.0.1:1/"}, 2},
      {{"--out", (temp / "a").string(), "--catalog-key-file", (temp / "missing").string()}, 2},
      {{"--out", temp.path().string()}, 1},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    EXPECT_EQ(runGenerator(c.arguments).status, c.status) << joined;
  }
  EXPECT_EQ(readWholeText(temp / "notes.txt"), "mine");
  // Checked separately because filesBelow lists regular files only and would not reveal an empty
  // folder left behind.
  EXPECT_FALSE(fs::exists(temp / "a"));
  const std::vector<std::string> left = filesBelow(temp.path());
  EXPECT_EQ(left, std::vector<std::string>{"notes.txt"}) << "a failed run left files behind";
}

}  // namespace
}  // namespace letrova
