/*
 * Checks the static settings behind the app's server addresses, pass phrase and export scale. The
 * state belongs to the Const class rather than to an object, so the tests share it and the fixture
 * resets it around each one. A typical test calls configure with overrides first and reads the
 * getters afterwards, because reading an address fixes the set and a later configure throws. One
 * table of getters and expected paths drives the address checks, for the compiled-in bases and
 * again for overridden ones.
 */
#include "shell/Const.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace letrova {
namespace {

class ConstTest : public ::testing::Test {
 protected:
  void SetUp() override { Const::resetForTests(); }
  void TearDown() override { Const::resetForTests(); }
};

// One expected address: the getter to call, the base it should start with and the path that should
// follow. The name only labels a failure.
struct Formed {
  const char* name;
  const std::string& (*read)();
  // The values 0, 1 and 2 index the bases array in the test below, so the order here and there
  // must stay the same.
  enum Base { Content, Font, Ads } base;
  const char* path;
};

// The paths are spelled out here instead of being read from Const, so a changed path there fails
// the test.
const Formed kFormed[] = {
    {"bg_images_json", &Const::bg_images_json, Formed::Content, "uploads/json/bgimages.json"},
    {"bg_images_path", &Const::bg_images_path, Formed::Content, "images/bg_category/"},
    {"frame_images_json", &Const::frame_images_json, Formed::Content, "uploads/json/frameimages.json"},
    {"frame_images_path", &Const::frame_images_path, Formed::Content, "images/frame_category/"},
    {"sticker_categoryImg_json", &Const::sticker_categoryImg_json, Formed::Content,
     "uploads/json/stickercategory.json"},
    {"sticker_contentImg_json", &Const::sticker_contentImg_json, Formed::Content, "uploads/json/stickercontent.json"},
    {"sticker_contentImg_path", &Const::sticker_contentImg_path, Formed::Content, "images/sticker_contents/"},
    {"pattern_images_json", &Const::pattern_images_json, Formed::Content, "uploads/json/patternimages.json"},
    {"pattern_images_path", &Const::pattern_images_path, Formed::Content, "images/pattern_category/"},
    {"tamplate_cat_json", &Const::tamplate_cat_json, Formed::Content, "uploads/json/homecategory.json"},
    {"tamplate_catImg_path", &Const::tamplate_catImg_path, Formed::Content, "images/home_contents/"},
    {"tamplate_content_json", &Const::tamplate_content_json, Formed::Content, "uploads/json/homecontents.json"},
    {"tamplate_content_path", &Const::tamplate_content_path, Formed::Content, "uploads/android/home_contents/"},
    {"watermark_fonturl", &Const::watermark_fonturl, Formed::Font, "uploads/json/fontcontents.json"},
    {"watermark_fontData", &Const::watermark_fontData, Formed::Font, "uploads/android/font_contents/"},
    {"custom_ads", &Const::custom_ads, Formed::Ads, "json/customad1.json"},
    {"custom_native_ad_img_path", &Const::custom_native_ad_img_path, Formed::Ads, "upload/"},
};

// Every formed address is its base plus its path, for the compiled-in bases and for three distinct overrides.
TEST_F(ConstTest, EveryAddressIsItsBasePlusItsPath) {
  for (bool overridden : {false, true}) {
    // The first round has read the addresses, so without this reset the configure of the second
    // round would throw.
    Const::resetForTests();
    std::string bases[] = {Const::kDefaultServerUrl, Const::kDefaultFontServerUrl, Const::kDefaultAdsServerUrl};
    if (overridden) {
      bases[0] = "http://content.test:81/c/";
      bases[1] = "https://fonts.test/f/";
      bases[2] = "http://ads.test/";
      // The fields are, in order, the content, font and ads bases, the probe address and the pass
      // phrase.
      Const::configure({bases[0], bases[1], bases[2], "", ""});
    }
    EXPECT_EQ(Const::serverUrl(), bases[0]);
    EXPECT_EQ(Const::fontServerUrl(), bases[1]);
    EXPECT_EQ(Const::adsServerUrl(), bases[2]);
    for (const Formed& f : kFormed) {
      EXPECT_EQ(f.read(), bases[f.base] + f.path) << f.name << (overridden ? " (overridden)" : " (compiled in)");
    }
  }
}

TEST_F(ConstTest, CompiledInValues) {
  EXPECT_EQ(Const::suhyxo_zqrj_QaiuzkyNueb(), "2913704452386190");
  // The three servers are distinct hosts (here: distinct folders of the bundled server); each base ends in "/".
  for (const std::string& base : {Const::serverUrl(), Const::fontServerUrl(), Const::adsServerUrl()}) {
    EXPECT_EQ(base.back(), '/') << base;
  }
  EXPECT_NE(Const::serverUrl(), Const::fontServerUrl());
  EXPECT_NE(Const::fontServerUrl(), Const::adsServerUrl());
}

TEST_F(ConstTest, ProbeFollowsTheContentServerUnlessGivenItsOwnAddress) {
  Const::configure({"http://content.test/", "", "", "", ""});
  EXPECT_EQ(Const::probeUrl(), "http://content.test/uploads/json/homecategory.json");

  // An address was read above, so a second configure needs a fresh start.
  Const::resetForTests();
  Const::configure({"http://content.test/", "", "", "http://probe.test/ping", ""});
  EXPECT_EQ(Const::probeUrl(), "http://probe.test/ping");
  // A separate probe address moves only the probe; the catalog stays on the content server.
  EXPECT_EQ(Const::tamplate_cat_json(), "http://content.test/uploads/json/homecategory.json");
}

TEST_F(ConstTest, EmptyOverridesKeepTheCompiledInValues) {
  Const::configure({"", "https://fonts.test/", "", "", ""});
  EXPECT_EQ(Const::serverUrl(), Const::kDefaultServerUrl);
  EXPECT_EQ(Const::adsServerUrl(), Const::kDefaultAdsServerUrl);
  EXPECT_EQ(Const::suhyxo_zqrj_QaiuzkyNueb(), Const::kDefaultCatalogPassPhrase);
  EXPECT_EQ(Const::watermark_fonturl(), "https://fonts.test/uploads/json/fontcontents.json");
}

TEST_F(ConstTest, PassPhraseCanBeReplaced) {
  Const::configure({"", "", "", "", "0000111122223333"});
  EXPECT_EQ(Const::suhyxo_zqrj_QaiuzkyNueb(), "0000111122223333");
}

TEST_F(ConstTest, ExportScaleIsOneUnlessGivenFromOneToFour) {
  const auto withScale = [](int scale) {
    ConstOverrides o;
    o.exportScale = scale;
    return o;
  };
  EXPECT_EQ(Const::exportScale(), 1);
  EXPECT_THROW(Const::configure(withScale(5)), std::invalid_argument);
  EXPECT_THROW(Const::configure(withScale(-1)), std::invalid_argument);
  // The refused values 5 and -1 left the scale as it was.
  EXPECT_EQ(Const::exportScale(), 1);
  // Reading the scale, unlike reading an address, does not block a later configure.
  Const::configure(withScale(4));
  EXPECT_EQ(Const::exportScale(), 4);
  Const::configure(withScale(0));  // 0 keeps the scale given before
  EXPECT_EQ(Const::exportScale(), 4);
}

// Once an address was read the addresses are fixed: a late configure fails and changes nothing.
TEST_F(ConstTest, AddressesNeverChangeOnceFormed) {
  // Held as a copy, since the getter returns a reference and a changed string would otherwise be
  // compared with itself. This read is also what fixes the addresses.
  const std::string before = Const::bg_images_json();
  // Both a server and a pass phrase are given, so the checks below would show an override applied
  // in part before the throw.
  EXPECT_THROW(Const::configure({"http://late.test/", "", "", "", "9999"}), std::logic_error);
  EXPECT_EQ(Const::bg_images_json(), before);
  EXPECT_EQ(Const::serverUrl(), Const::kDefaultServerUrl);
  EXPECT_EQ(Const::suhyxo_zqrj_QaiuzkyNueb(), Const::kDefaultCatalogPassPhrase);
}

}  // namespace
}  // namespace letrova
