/*
 * Runs the font list, the pattern list and fonts that arrive late on the editor's loaded screens.
 * SetUp writes the catalogs and packages into the folders the server and the app read, and
 * openFontPanel then starts the server, launches the app and waits for the catalogs before a test
 * taps an item. Tests act through taps, tasks and the hub's parts. They read the outcome from the
 * selected text views and their mask copies, the marks on the items, the FONTS folder and the
 * server's log.
 */
#include "catalog/FontSelection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/CanvasBuilder.h"
#include "canvas/FitToText.h"
#include "canvas/LayerOperations.h"
#include "catalog/ImageDownloader.h"
#include "catalog/PatternItem.h"
#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Sha256.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "canvas/objectEdit.h"
#include "shell/Const.h"
#include "tests/catalog/ContentScene.h"
#include "text/PatternFill.h"
#include "text/TemplateFonts.h"

namespace letrova::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Parent node of the font items; its children's names are what item() looks up.
constexpr const char* kFontList = "/EditingScreen/Overlays/Panels/FontButtons/FontList/fontBtnParent";
constexpr const char* kPatternList = "/EditingScreen/Overlays/Panels/PatternPopup/PatternList/patternItemParent";
// A real font that must be installed on the machine running the tests, since the app has to load
// it and lay text out in it.
const std::string kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// The real screens on the demo-like content: a font catalog of three packages and a pattern catalog of two.
class FontListTest : public ContentScene {
 protected:
  // Gives the three catalog fonts different states: Present is on the device, Remote only on the
  // server, and Gone is listed but has no file in either place.
  void SetUp() override {
    ContentScene::SetUp();
    serveCatalogs("v1");
    // The font catalog is served as Base64 over AES-256-CBC with the SHA-256 digest of the pass
    // phrase as its key, while the pattern catalog below is plain JSON.
    const Aes256Cbc::Key key = Sha256::digest(std::string_view(Const::kDefaultCatalogPassPhrase));
    const std::string fonts =
        R"({"FONT_CONTENT": [{"android_asset": "Present"}, {"android_asset": "Remote"}, {"android_asset": "Gone"}]})";
    writeFile("fontserver/uploads/json/fontcontents.json",
              Base64::encode(Aes256Cbc::encrypt(asBytes(fonts), key, Aes256Cbc::Iv{}, "test")));
    // The same bytes stand behind each package, so a finished download can be compared with m_font
    // as a whole.
    m_font = readWhole(kFontFile);
    writeFile("fontserver/uploads/android/font_contents/Remote", m_font);
    // The middle name climbs out of the picture folder, so the pattern list is expected to hold
    // the other two and no gap between them.
    writeFile("uploads/json/patternimages.json",
              R"({"PATTERN_IMAGES": [{"image": "stripes.png"}, {"image": "../outside.png"}, {"image": "dots.png"}]})");
    for (const char* name : {"stripes.png", "dots.png"}) {
      auto picture = gfx::Texture::create(std::string(name) == "dots.png" ? 6 : 5, 5, name);
      const auto bytes = picture->encodePng();
      writeFile(std::string("images/pattern_category/") + name, std::string(bytes.begin(), bytes.end()));
    }
    // Present is the one file placed here; the failed download test counts on finding exactly one
    // entry afterwards.
    std::filesystem::create_directories(dataRoot() + "/FONTS");
    writeFile(dataRoot() + "/FONTS/Present", m_font);
  }

  // Starts online, opens the editor with one text layer selected and the font panel open.
  void openFontPanel(const std::vector<std::string>& faults = {}) {
    // The faults go to the server as command line arguments, for example "--fault" followed by a
    // path and the rate to send it at.
    startServer(faults);
    launch(true, true);
    // ReadingJSON came, and the pattern pictures it asked for are in.
    ASSERT_TRUE(runUntil([&] {
      // Both halves are needed: the number of requests in flight is also zero before the first
      // picture is asked for, so the two calls must have come first.
      return calls.size() == 2 && ImageDownloader::Instance(app->scene())->requestsInFlight == 0;
    })) << logged;
    at("/EditingScreen").setActive(true);
    at("/mainScreenCanvas").setActive(false);
    hub().part<LayerOperations>().setTamplateName("Sophia");
    at("/EditingScreen/Overlays/Panels/FontButtons").setActive(true);
    // The fonts from files have a test of their own: their item is out of the way of the catalog's.
    at(std::string(kFontList) + "/AddFont").setActive(false);
    runFrames(3);
  }
  // The name must be that of an existing item: the catalog's own name, or one with the "BuiltIn_"
  // prefix. The result is dereferenced unchecked.
  FontSelection& item(const std::string& name) const {
    return *at(std::string(kFontList) + "/" + name).getComponent<FontSelection>();
  }
  // An empty reference counts as not shown. The node's own flag is read, not its parents', so the
  // answer is about the mark itself even when the panel around it is closed.
  static bool shown(const NodeRef& node) { return node && node->activeSelf(); }
  // Takes the built-in items out of the list, so that the catalog's items are the first rows in view.
  void hideBuiltIns() {
    for (const char* name : {"BuiltIn_DejaVuSans", "BuiltIn_Lobster"}) {
      at(std::string(kFontList) + "/" + name).setActive(false);
    }
    // Lets the remaining rows move up before a test taps one of them.
    runFrames(2);
  }
  // Index 0 is the text layer that openFontPanel added; maskView takes the mask copy at the same
  // index.
  TextView& selectedView(std::size_t i = 0) const { return *hub().selectedText.at(i); }
  TextView& maskView(std::size_t i = 0) const { return *hub().maskSelectedText.at(i); }
  // Gives a text without a font a name of its own, so that names taken before and after a step can
  // be compared in that case too.
  static std::string fontName(const TextView& view) { return view.font() ? view.font()->name() : "(default)"; }

  std::string m_font;
};

// Gone is expected in the list as well: an item is made from its catalog entry, whether or not the
// server has the package.
TEST_F(FontListTest, TheCatalogsFontsFollowTheBuiltInItemsEachInItsState) {
  openFontPanel();
  std::vector<std::string> names;
  for (const auto& child : at(kFontList).children()) names.push_back(child->name());
  EXPECT_THAT(names, ElementsAre("AddFont", "BuiltIn_DejaVuSans", "BuiltIn_Lobster", "Present", "Remote", "Gone")) << logged;
  EXPECT_EQ(item("Remote").fontAssetPath, Const::watermark_fontData() + "Remote");

  // A package on the device: no mark, and its font is loaded the first time the item is shown.
  EXPECT_FALSE(shown(item("Present").lockObject));
  ASSERT_NE(item("Present").myFont, nullptr);
  EXPECT_EQ(fontName(*item("Present").myFontName), "Present") << "the sample is drawn in the item's font";
  EXPECT_TRUE(shown(item("Remote").lockObject));
  EXPECT_EQ(item("Remote").myFont, nullptr);
}

TEST_F(FontListTest, APresentPackageAppliesWithoutTheNetworkAndABuiltInOneAlways) {
  openFontPanel();
  // Taken after the panel has opened, because opening it makes requests of its own; any difference
  // later comes from the tap.
  const std::string before = readLog();
  tap(item("Present").node());
  EXPECT_EQ(fontName(selectedView()), "Present");
  EXPECT_EQ(fontName(maskView()), "Present") << "the mask copy too, so a pattern fills the letters shown";
  EXPECT_EQ(readLog(), before) << "no request";

  tap(item("BuiltIn_DejaVuSans").node());
  EXPECT_EQ(fontName(selectedView()), "DejaVuSans.ttf");
}

TEST_F(FontListTest, APressDownloadsWithProgressAndTheNextPressApplies) {
  // The slow rate spreads the download over many frames. At full speed the file could be complete
  // before a label between start and end was seen.
  openFontPanel({"--fault", "/fontserver/uploads/android/font_contents/Remote:bytesPerSecond=250000"});
  hideBuiltIns();
  const std::string fontBefore = fontName(selectedView());
  FontSelection& remote = item("Remote");
  tap(remote.node());
  EXPECT_TRUE(shown(remote.downloadingObject));
  EXPECT_FALSE(shown(remote.lockObject));
  std::vector<std::string> labels;
  // The condition doubles as a recorder: it notes the label whenever it differs from the last one
  // noted, and does so before testing for the end, so the final label is recorded too.
  ASSERT_TRUE(runUntil([&] {
    if (labels.empty() || labels.back() != remote.downloadingText->text())
      labels.push_back(remote.downloadingText->text());
    return !remote.isDownloading();
  }));
  EXPECT_GE(labels.size(), 3u) << "the label moved on while the bytes came";
  // At least one label must lie from 1.0 to 99.9: the leading digit rules out "0.0 %" and the
  // limit of two digits rules out "100.0 %".
  EXPECT_THAT(labels, ::testing::Contains(::testing::MatchesRegex("[1-9][0-9]?\\.[0-9] %")));
  runFrames(2);
  EXPECT_FALSE(shown(remote.downloadingObject));
  // Compared inside EXPECT_TRUE so that a mismatch does not print the bytes of a whole font.
  EXPECT_TRUE(readWhole(dataRoot() + "/FONTS/Remote") == m_font) << "the package arrived whole";
  EXPECT_EQ(fontName(*remote.myFontName), "Remote") << "the sample switches to the new font";
  EXPECT_EQ(fontName(selectedView()), fontBefore) << "the text keeps its font until the next press";

  tap(remote.node());
  EXPECT_EQ(fontName(selectedView()), "Remote");
}

TEST_F(FontListTest, AFailedDownloadLeavesNoFileAndTheItemLockedAgain) {
  openFontPanel();
  hideBuiltIns();
  FontSelection& gone = item("Gone");
  tap(gone.node());
  ASSERT_TRUE(runUntil([&] { return !gone.isDownloading(); }));
  EXPECT_THAT(readLog(), HasSubstr("GET /fontserver/uploads/android/font_contents/Gone HTTP/1.1"));
  EXPECT_FALSE(shown(gone.downloadingObject));
  EXPECT_FALSE(std::filesystem::exists(dataRoot() + "/FONTS/Gone"));
  // Closing and reopening the panel makes the item set its marks afresh from what is on the
  // device; the lock is checked after that, not straight after the failure.
  at("/EditingScreen/Overlays/Panels/FontButtons").setActive(false);
  runFrames(1);
  at("/EditingScreen/Overlays/Panels/FontButtons").setActive(true);
  runFrames(1);
  EXPECT_TRUE(shown(gone.lockObject)) << "shown again, the item shows its lock";
  // A partial or temporary file left by the failed download would make this count 2.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dataRoot() + "/FONTS"), std::filesystem::directory_iterator()),
      1)
      << "only the package that was there";
}

TEST_F(FontListTest, APatternFillsTheSelectedTextAndAColourHidesItAgain) {
  openFontPanel();
  std::vector<std::string> names;
  for (const auto& child : at(kPatternList).children()) names.push_back(child->name());
  EXPECT_THAT(names, ElementsAre("stripes.png", "dots.png")) << "a name that leaves its folder is skipped";
  PatternItem& dots = *at(std::string(kPatternList) + "/dots.png").getComponent<PatternItem>();
  // The picture loads on its own time, and the checks below compare the layer's texture with this
  // one, so it has to be there before the tap.
  ASSERT_TRUE(runUntil([&] { return dots.texture() != nullptr; }));

  objectEdit& layer = *hub().selectedObjectEdit;
  // Sets up a colour tag and a half transparent red that applying the pattern must both remove:
  // the text becomes plain "Sophia" and the colour opaque white.
  selectedView().setText("<color=#FF0000>So</color>phia");
  selectedView().setColor(Color{1, 0, 0, 0.5f});
  at("/EditingScreen/Overlays/Panels/FontButtons").setActive(false);
  at("/EditingScreen/Overlays/Panels/PatternPopup").setActive(true);
  runFrames(2);
  tap(dots.node());
  for (const Ref<TextView>& view : hub().selectedText) {
    EXPECT_EQ(view->text(), "Sophia");
    EXPECT_EQ(view->color(), Color::white());
  }
  for (const Ref<ImageView>& pattern : layer.maskingImg) {
    EXPECT_TRUE(pattern->node().activeSelf());
    EXPECT_EQ(pattern->texture(), dots.texture());
    EXPECT_TRUE(pattern->node().parent()->getComponent<SoftMask>()->enabled());
  }

  // Calls the hub's method by its registered name. The new colour must switch the pattern's node
  // off without dropping its texture.
  app->registry().invoke(hub(), "changeFontColor", {Argument(Color{0, 0, 1, 1})});
  for (const Ref<ImageView>& pattern : layer.maskingImg) {
    EXPECT_FALSE(pattern->node().activeSelf());
    EXPECT_EQ(pattern->texture(), dots.texture()) << "the texture stays while hidden";
  }
}

TEST_F(FontListTest, TemplateFontsComeFromTheAndriFileOrLeaveTheLayerAsItWas) {
  openFontPanel();
  const std::filesystem::path folder = m_folder / "TAMPLATES" / "love_1";
  std::filesystem::create_directories(folder);
  writeFile(folder / "Serif_andri", m_font);
  const std::string before = fontName(selectedView());
  TemplateFonts& fonts = hub().part<TemplateFonts>();
  // The loader adds "_andri" to the path it is given, so "Missing" finds nothing, while "Serif"
  // below finds "Serif_andri" and yields a font named "Serif".
  hub().startTask(fonts.loadLocalFontFile((folder / "Missing").string()));
  EXPECT_EQ(fontName(selectedView()), before) << "no \"_andri\" file: the layer keeps its font";
  hub().startTask(fonts.loadLocalFontFile((folder / "Serif").string()));
  EXPECT_EQ(fontName(selectedView()), "Serif") << "set in the task's first step";
  EXPECT_EQ(fontName(maskView()), "Serif");
}

// A document opened from the cache folders names a font that is not on the device yet: it arrives, downloaded, a
// few frames after the open. The layer keeps the document's size (the text is laid into it), unless the user edited
// the text meanwhile: then the layer fits the text in the font that came.
TEST_F(FontListTest, AFontThatArrivesAfterADocumentOpenedKeepsTheLayersSizeUnlessTheTextWasEdited) {
  struct Case {
    const char* font;
    const char* editedTo;  // nothing: not edited before the font came
  };
  // Each case needs a font of its own: once the first has run, Remote is on the device and would
  // no longer arrive late.
  const Case cases[] = {{"Remote", nullptr}, {"Later", "Sweetheart Anna"}};
  // Later is on the server but not in the font catalog, so the document's font name alone leads to
  // its download.
  writeFile("fontserver/uploads/android/font_contents/Later", m_font);
  openFontPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    TextDetails record;
    record.text = "Sweetheart";
    record.fontName = c.font;
    record.isEnableShadow = "0";
    record.shadowOpacity = record.textOpacity = "1";
    record.textRotateX = record.textRotateY = record.textPosX = record.textPosY = "0";
    record.textSize = "200";
    record.textWidth = "820";
    record.textHeight = "260";
    ItemEntry page;
    page.textNameDetails = {record};
    hub().part<CanvasBuilder>().setReadyTamplates(ItemDatabase{{page}}, "");
    // The layer just opened is the last child of the video area; layers from openFontPanel and the
    // earlier case come before it.
    Node& layer = *hub().videoArea->children().back();
    objectEdit& edit = *layer.getComponent<objectEdit>();
    TextView& view = *edit.editText.front();
    // Guards the premise: with the font already there, the case would pass without testing a late
    // arrival.
    ASSERT_NE(fontName(view), c.font) << "the font is still downloading";
    runFrames(1);
    ASSERT_EQ(layer.size(), (Vec2{820, 260}));
    // Happens while the old font is still in use, so the final size can only be right if the layer
    // is fitted again when the new font comes.
    if (c.editedTo) edit.setText(c.editedTo, nullptr, nullptr, 0, nullptr);

    ASSERT_TRUE(runUntil([&] { return fontName(view) == c.font; })) << logged;
    runFrames(2);
    if (!c.editedTo) {
      EXPECT_EQ(layer.size(), (Vec2{820, 260})) << "the document's size stands";
    } else {
      const FitToText& fit = *layer.getComponent<FitToText>();
      // Each axis is the text's preferred size plus padding, but no less than the minimum. With a
      // preferred width of 300, padding of 20 and a minimum of 100 it would be 320.
      const Vec2 fitted{std::max(view.preferredWidth() + fit.padding.x, fit.minimumSize.x),
                        std::max(view.preferredHeight() + fit.padding.y, fit.minimumSize.y)};
      EXPECT_EQ(layer.size(), fitted) << "an edited text fits its layer to the font that came";
    }
  }
}

// The fraction is scaled to a percentage and rounded to one decimal, which whole values keep:
// 0.3337 is 33.37 percent and reads "33.4 %".
TEST(FontSelectionTest, TheProgressLabelIsAPercentageWithOneDecimal) {
  EXPECT_EQ(FontSelection::progressText(0.0f), "0.0 %");
  EXPECT_EQ(FontSelection::progressText(0.25f), "25.0 %");
  EXPECT_EQ(FontSelection::progressText(0.3337f), "33.4 %");
  EXPECT_EQ(FontSelection::progressText(1.0f), "100.0 %");
}

}  // namespace
}  // namespace letrova::test
