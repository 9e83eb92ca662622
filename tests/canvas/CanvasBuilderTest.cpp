// The canvas builder on the real editor screens: a document's pages, pictures from a template folder or the cache
// folders, and the record values that each text layer takes.

#include "canvas/CanvasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/DocumentError.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "shell/Const.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

// A text record with every number the builder reads.
TextDetails textRecord(const std::string& text) {
  // The numbers are strings, as in a document, and each is valid, so a test changes just the
  // fields it is about. Scale, colour style, pattern and outline are left unset here.
  TextDetails t;
  t.text = text;
  t.fontName = "Lobster";
  t.isEnableShadow = "0";
  t.shadowOpacity = "0.6";
  t.textOpacity = "0.9";
  t.textSize = "120";
  t.textRotateX = "0";
  t.textRotateY = "0";
  t.textPosX = "10";
  t.textPosY = "-20";
  t.textWidth = "700";
  t.textHeight = "240";
  t.direction = "none";
  return t;
}

// Builds documents in the editor scene with the builder's download, font and pattern hooks
// replaced by recorders. A test writes the pictures that should be found, calls build(), then
// reads the layers and the recorded calls. Layers and records both add up when one test builds
// several times.
class CanvasBuilderTest : public EditorScene {
 protected:
  // The folder ends in "/" because names are appended to it directly, as in the font path that the
  // first test expects. The app data path lies under tempRoot too, so cache lookups find only what
  // a test puts there.
  CanvasBuilderTest() : folder(tempRoot + "/TAMPLATES/demo/") {
    Const::setAppDataStorePath(scene, tempRoot + "/data");
    fs::create_directories(folder);
    CanvasBuilder::Hooks& hooks = CanvasBuilder::hooks(registry);
    // Nothing is fetched: the call becomes one string to compare. The target's node name is added
    // only when there is a target; backgrounds and frames have one, stickers and patterns come
    // with null.
    hooks.downloadImage = [this](layerCreator&, const std::string& url, ImageView* target, const std::string& f) {
      requests.push_back(url + " -> " + f + (target ? " (" + target->node().name() + ")" : ""));
    };
    hooks.loadLocalFontFile = [this](layerCreator&, const std::string& path) { fonts.push_back("local " + path); };
    hooks.dowloadAndSetFont = [this](layerCreator&, const std::string& name) { fonts.push_back("cache " + name); };
    // Switching the pictures on lets a test tell a pattern that was applied and then hidden from
    // one that never showed. It acts on the selected layer, so the builder has to select a text
    // layer before it sets the pattern.
    hooks.setMaskingImage = [this](layerCreator&, gfx::TexturePtr texture) {
      patterns.push_back(texture ? texture->name() : "none");
      // As the pattern fill does: the selected layer's pattern pictures show.
      for (const Ref<ImageView>& m : editor->selectedObjectEdit->maskingImg) m->node().setActive(true);
    };
  }

  // A small picture file named name in folder f.
  static void picture(const std::string& f, const std::string& name) {
    // Writing the file needs the folder to exist; a folder that is already there is no error.
    fs::create_directories(f);
    writeWholeFile(f + "/" + name, gfx::Texture::create(3, 2, name)->encodePng());
  }
  void build(const ItemDatabase& document, const std::string& source) {
    editor->part<CanvasBuilder>().setReadyTamplates(document, source);
  }
  static ItemDatabase onePage(ItemEntry page) { return ItemDatabase{{std::move(page)}}; }
  // Sticker layers have no text views, so a non-empty editText picks out the text layers. They
  // keep the order of layers().
  std::vector<Node*> textLayers() const {
    std::vector<Node*> out;
    for (Node* layer : layers()) {
      if (!edit(*layer).editText.empty()) out.push_back(layer);
    }
    return out;
  }
  // Reads each picture's own switch, not whether its parents are active too.
  static std::vector<bool> patternShown(const Node& layer) {
    std::vector<bool> out;
    for (const Ref<ImageView>& m : edit(layer).maskingImg) out.push_back(m->node().activeSelf());
    return out;
  }

  std::string folder;
  std::vector<std::string> requests, fonts, patterns;
};

// All the files exist in the template folder, so no download may be requested. Stickers become
// layers before texts, which is why the sticker is layer 0 and the text layer 1.
TEST_F(CanvasBuilderTest, ATemplateFolderGivesBackgroundFrameStickersAndStyledTexts) {
  picture(folder, "bg.png");
  picture(folder, "frame.png");
  picture(folder, "star.png");
  ItemEntry page;
  page.bgImage = "bg.png";
  page.frameImg = "frame.png";
  StickersDetails sticker;
  sticker.StickerUrl = "star.png";
  sticker.stickerPosX = "100";
  sticker.stickerPosY = "-50";
  sticker.stickerWidth = "150";
  sticker.stickerHeight = "90";
  // Both records carry a scale other than 1, so the checks for (1, 1, 1) below would fail if it
  // were applied.
  sticker.scale = "2";
  page.stickerDetails = {sticker};
  TextDetails text = textRecord("Mia");
  text.scale = "1.5";
  text.colorStyle = 1;
  text.shaderColor1 = "00FF00FF";
  page.textNameDetails = {text};
  // Both screens start in the opposite state, so the checks after the build prove that it switched
  // them.
  at("/mainScreenCanvas").setActive(true);
  editor->EditingScreen->setActive(false);

  build(onePage(page), folder);

  EXPECT_TRUE(editor->EditingScreen->activeSelf());
  EXPECT_TRUE(editor->CaptureObject->activeSelf());
  EXPECT_FALSE(at("/mainScreenCanvas").activeSelf()) << "the home screen is hidden";
  EXPECT_EQ(editor->bgParent->texture()->name(), "bg.png");
  EXPECT_EQ(editor->bgParent->color(), Color::white());
  EXPECT_EQ(editor->frameImg->texture()->name(), "frame.png");
  ASSERT_EQ(layers().size(), 2u);
  Node& stickerLayer = *layers()[0];
  EXPECT_EQ(edit(stickerLayer).rawImg->texture()->name(), "star.png");
  EXPECT_EQ(stickerLayer.size(), (Vec2{150, 90}));
  EXPECT_EQ(stickerLayer.anchoredPosition(), (Vec2{100, -50}));
  EXPECT_EQ(stickerLayer.localScale(), (Vec3{1, 1, 1})) << "a sticker's scale is not applied";

  Node& textLayer = *layers()[1];
  EXPECT_EQ(view(textLayer, 0).text(), "Mia");
  // The record's colour is RRGGBBAA: 00FF00FF is opaque green, (0, 1, 0, 1).
  EXPECT_EQ(view(textLayer, 0).color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(view(textLayer, 0).fontSize(), 120);
  EXPECT_EQ(edit(textLayer).editTextForMask[0]->fontSize(), 120);
  EXPECT_EQ(textLayer.localScale(), (Vec3{1, 1, 1})) << "a template folder keeps the prototype's scale";
  EXPECT_EQ(textLayer.anchoredPosition(), (Vec2{10, -20}));
  EXPECT_EQ(textLayer.size(), (Vec2{700, 240}));
  EXPECT_EQ(edit(textLayer).verticalLayout->node().getComponent<SoftMask>()->alpha(), 0.9f);
  EXPECT_EQ(editor->selectedObjectEdit.get(), &edit(textLayer));
  EXPECT_EQ(fonts, (std::vector<std::string>{"local " + folder + "Lobster"}));
  EXPECT_TRUE(requests.empty());
}

// The font size (and a font) set after the layer was made change its text; the document's size stands the frames
// after, until the text changes again.
TEST_F(CanvasBuilderTest, ATextLayerKeepsTheDocumentsSizeAfterItsFontSize) {
  ItemEntry page;
  TextDetails record = textRecord("Sweetheart");
  record.textSize = "200";
  record.textWidth = "820";
  record.textHeight = "260";
  page.textNameDetails = {record};
  build(onePage(page), folder);
  ASSERT_EQ(textLayers().size(), 1u);
  Node& layer = *textLayers()[0];
  // A new font size makes a text fit its layer anew in a later frame. Two frames are run so that
  // such a fit, if the build left one waiting, would have replaced 820x260 by now.
  scene.runBeforeFirstFrame();
  scene.runFrame();
  scene.runFrame();
  EXPECT_EQ(layer.size(), (Vec2{820, 260}));
  for (const Ref<TextView>& v : edit(layer).editText) v->setFontSize(100);
  scene.runFrame();
  EXPECT_NE(layer.size(), (Vec2{820, 260})) << "a text changed afterwards fits again";
}

TEST_F(CanvasBuilderTest, TheCacheFoldersApplyTheScaleAndMissingFilesAreRequested) {
  // The one picture in the cache; the other names in this page have to end up as requests.
  picture(Const::appDataStorePath(scene) + "/STICKER_IMAGES_CONTENT", "star.png");
  ItemEntry page;
  page.bgImage = "sea.png";    // not in the cache
  page.frameImg = "lace.png";  // not in the cache
  StickersDetails present;
  present.StickerUrl = "star.png";
  present.stickerPosX = present.stickerPosY = "0";
  present.stickerWidth = present.stickerHeight = "100";
  StickersDetails missing;
  missing.StickerUrl = "moon.png";  // numbers of a missing sticker are never read
  TextDetails text = textRecord("Leo");
  text.scale = "1.5";
  text.maskImg = "dots.png";  // not in the cache
  page.stickerDetails = {present, missing};
  page.textNameDetails = {text};

  build(onePage(page), "");

  // The order is part of the check: background, frame, stickers, then the texts' patterns. Each
  // request names the cache folder for its kind of picture.
  EXPECT_EQ(requests,
            (std::vector<std::string>{"sea.png -> /BG_IMAGES/ (bgParent)", "lace.png -> /FRAME_IMAGES/ (frameImg)",
                                      "moon.png -> /STICKER_IMAGES_CONTENT/", "dots.png -> /PATTERN_IMAGES/"}));
  ASSERT_EQ(layers().size(), 2u) << "the present sticker and the text";
  EXPECT_EQ(layers()[1]->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(fonts, (std::vector<std::string>{"cache Lobster"}));
  // A pattern that is not in the cache is only requested, so the pattern hook is not called in
  // this build.
  EXPECT_TRUE(patterns.empty());
}

TEST_F(CanvasBuilderTest, ShadowSwitchAndOpacity) {
  struct Case {
    const char* isEnableShadow;
    const char* shadowOpacity;
    float maskAlpha;
    bool dropShadow;
  };
  // The switch and the opacity change together. On with 0.6 gives masks of alpha 0.6 and no drop
  // shadow; off with 0 gives alpha 0 and the drop shadow enabled.
  const Case cases[] = {{"1", "0.6", 0.6f, false}, {"0", "0", 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isEnableShadow);
    TextDetails text = textRecord("Ava");
    text.isEnableShadow = c.isEnableShadow;
    text.shadowOpacity = c.shadowOpacity;
    ItemEntry page;
    page.textNameDetails = {text};
    build(onePage(page), folder);
    // The second case builds into the same canvas, where the first case's layer still stands, so
    // the newest text layer is the last one.
    Node& layer = *textLayers().back();
    for (const Ref<SoftMask>& mask : edit(layer).shadowMasks) EXPECT_EQ(mask->alpha(), c.maskAlpha);
    for (const Ref<TextView>& v : edit(layer).editText) {
      // A view without the effect is passed over, so this checks only the views that carry one.
      if (auto* shadow = v->node().getComponent<DropShadowEffect>()) {
        EXPECT_EQ(shadow->enabled(), c.dropShadow);
      }
    }
  }
}

TEST_F(CanvasBuilderTest, ColourStylesAndThePatternTheyHide) {
  picture(folder, "dots.png");
  TextDetails letters = textRecord("ABCD");
  letters.colorStyle = 3;
  letters.shaderColor1 = "FF0000FF";
  letters.shaderColor2 = "00FF00FF";
  letters.shaderColor3 = "0000FFFF";  // shaderColor4 absent: a cycle of three
  letters.maskImg = "dots.png";
  TextDetails gradient = textRecord("Zoe");
  gradient.colorStyle = 2;
  gradient.direction = "Vertical";
  gradient.shaderColor1 = "112233FF";
  gradient.shaderColor2 = "445566FF";
  gradient.shaderColor3 = gradient.shaderColor4 = "FFFFFFFF";
  TextDetails patterned = textRecord("Eli");
  patterned.maskImg = "dots.png";  // colour style 0: the pattern stays
  ItemEntry page;
  page.textNameDetails = {letters, gradient, patterned};
  build(onePage(page), folder);

  const auto texts = textLayers();
  ASSERT_EQ(texts.size(), 3u);
  // Three colours over four letters: A, B and C take colours 1 to 3, and D starts again with the
  // first, FF0000FF.
  EXPECT_EQ(view(*texts[0], 0).text(),
            "<color=#FF0000FF>A</color><color=#00FF00FF>B</color><color=#0000FFFF>C</color><color=#FF0000FF>D</color>");
  EXPECT_EQ(patternShown(*texts[0]), (std::vector<bool>{false, false, false, false})) << "hidden by the style";
  const auto* g = view(*texts[1], 0).node().getComponent<GradientEffect>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->directionName(), "Vertical");
  EXPECT_EQ(g->color2(), *Color::parse("#445566"));
  EXPECT_EQ(patternShown(*texts[2]), (std::vector<bool>{true, true, true, true}));
  // Two calls for three texts: the gradient text names no pattern. The lettered text's pattern is
  // set as well, so it was switched on by the hook and hidden afterwards by the colour style.
  EXPECT_EQ(patterns, (std::vector<std::string>{"dots.png", "dots.png"}));
}

TEST_F(CanvasBuilderTest, TheDocumentsOutlineComesBackOnTheVisibleViews) {
  TextDetails outlined = textRecord("Ivy");
  outlined.outlineWidth = "3";
  outlined.outlineColor = "FF0000FF";
  // Built after the outlined text on the same page, so it also shows that an outline does not
  // carry over to the next layer.
  TextDetails plain = textRecord("Max");
  ItemEntry page;
  page.textNameDetails = {outlined, plain};
  build(onePage(page), folder);
  ASSERT_EQ(textLayers().size(), 2u);
  TextView& reference = *edit(*textLayers()[0]).editText.front();
  EXPECT_FLOAT_EQ(reference.outlineWidth(), 3.0f);
  EXPECT_EQ(reference.outlineColor().toHex(), Color(1, 0, 0, 1).toHex());
  EXPECT_EQ(edit(*textLayers()[1]).editText.front()->outlineWidth(), 0.0f) << "no outline elements, no outline";
}

TEST_F(CanvasBuilderTest, TiltKeepsTheStacksTurnAboutZ) {
  TextDetails text = textRecord("Noa");
  // -330 degrees is the same turn as 30, but the layer must give back the number as the document
  // has it, so the check compares with -330.
  text.textRotateX = "-330";
  text.textRotateY = "15";
  ItemEntry page;
  page.textNameDetails = {text};
  build(onePage(page), folder);
  EXPECT_EQ(textLayers().back()->localEulerAngles(), (Vec3{-330, 15, 0}));
}

// A build adds to the canvas without clearing it: one text from the first document and two from
// the second make three. Pages apply their background in order, so the last page's blue stands
// over the red.
TEST_F(CanvasBuilderTest, TwoPagesShareOneCanvasAndTheSecondBackgroundShows) {
  ItemEntry first;
  first.bgImage = "";
  first.bgColor = "FF000080";
  first.textNameDetails = {textRecord("One")};
  ItemEntry second;
  second.bgImage = "";
  second.bgColor = "0000FFFF";
  second.textNameDetails = {textRecord("Two")};
  build(ItemDatabase{{first}}, folder);
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(editor->bgParent->color(), Color::fromBytes(255, 0, 0, 128));
  EXPECT_EQ(editor->bgParent->texture(), nullptr);
  build(ItemDatabase{{first, second}}, folder);
  EXPECT_EQ(editor->bgParent->color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(textLayers().size(), 3u);
}

// The good text and the green background come before the bad record, so an empty canvas and an
// unchanged colour show that the numbers are read before anything is built. The cases are a
// fraction where a whole number is due, a missing element and an unknown gradient direction.
TEST_F(CanvasBuilderTest, ADocumentWithABadNumberBuildsNothing) {
  struct Case {
    const char* field;
    std::function<void(TextDetails&)> spoil;
  };
  const Case cases[] = {
      {"textSize", [](TextDetails& t) { t.textSize = "12.5"; }},
      {"textPosY", [](TextDetails& t) { t.textPosY = std::nullopt; }},
      {"direction", [](TextDetails& t) { t.colorStyle = 2, t.direction = "Sideways"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TextDetails bad = textRecord("Bad");
    c.spoil(bad);
    ItemEntry page;
    page.bgImage = "";
    page.bgColor = "00FF00FF";
    page.textNameDetails = {textRecord("Good"), bad};
    editor->EditingScreen->setActive(false);
    // Caught by hand rather than with EXPECT_THROW, because the error's element path is checked
    // too.
    try {
      build(onePage(page), folder);
      ADD_FAILURE() << "no error";
    } catch (const DocumentError& e) {
      // Elements are counted from 1 in the path, so the second text of the page is TextDetails[2].
      EXPECT_NE(e.element().find("TextDetails[2]/" + std::string(c.field)), std::string::npos) << e.what();
    }
    EXPECT_TRUE(layers().empty());
    EXPECT_FALSE(editor->EditingScreen->activeSelf());
    EXPECT_NE(editor->bgParent->color(), (Color{0, 1, 0, 1}));
  }
}

TEST_F(CanvasBuilderTest, NamesThatWouldLeaveTheFolderNameNoFile) {
  // The file exists just where "../outside.png" leads from the demo folder, so the background
  // stays empty because the name is refused and not for want of a file.
  picture(tempRoot + "/TAMPLATES", "outside.png");
  ItemEntry page;
  page.bgImage = "../outside.png";
  build(onePage(page), folder);
  EXPECT_EQ(editor->bgParent->texture(), nullptr);
}

}  // namespace
}  // namespace letrova::test
