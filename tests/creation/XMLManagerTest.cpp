// The document writer and loader on the real editor screens: the values of each page, as the creation document's
// table gives them, the pages a second write adds, a failed write that leaves the file alone, and a load handed to
// the canvas builder.

#include "creation/XMLManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "canvas/CanvasBuilder.h"
#include "document/DocumentError.h"
#include "document/DocumentReader.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "tests/canvas/EditorScene.h"
#include "text/ColorStyles.h"
#include "text/PatternFill.h"

namespace letrova::test {
namespace {

// Every test here works on one page of the list in `manager->allAppData`. A test arranges the
// editor, says which layers the page holds, saves, and checks the record read back from the file.
class XMLManagerTest : public EditorScene {
 protected:
  // The page takes its background and frame from the editor's own views, so what a test sets
  // through `layerOps()` reaches the document without touching the page again. Sticker and text
  // layers must be named by each test, unless it turns on `followsCanvas`.
  XMLManagerTest() {
    Node& saving = scene.root().createChild("Saving");
    manager = &saving.addComponent<XMLManager>();
    pages = &saving.addComponent<listAllDetails>();
    page = &saving.createChild("Page").addComponent<getDataFromObject>();
    page->bgImage = editor->bgParent.get();
    page->frameImage = editor->frameImg.get();
    pages->newList = {page};
    manager->allAppData = pages;
  }

  // Saves, then reads the file back, so a checked value has passed through both the writer and the
  // reader. Each save appends its pages, and with a single page the last entry is the one just
  // written.
  ItemEntry written() {
    manager->saveItems();
    return loadItemDatabase(manager->documentFile()).list.back();
  }

  // Non-owning pointers to components on nodes of the scene, set in the constructor body.
  XMLManager* manager = nullptr;
  listAllDetails* pages = nullptr;
  getDataFromObject* page = nullptr;
};

TEST_F(XMLManagerTest, WritesEveryValueOfThePageTable) {
  layerOps().setBG(nullptr, Color::fromBytes(0, 0, 255));
  layerOps().setFrameImageFromTexture(gfx::Texture::create(4, 4, "f3"), true, 0, 0, 200, 200, 1);
  // The last four numbers before the scale are x, y, height and width: 90 comes back as
  // `stickerHeight` and 150 as `stickerWidth`.
  layerOps().setFrameImageFromTexture(gfx::Texture::create(4, 4, "s12"), false, -120.5f, 40, 90, 150, 1);
  // Taken before any text is added, while the sticker is still the last layer.
  Node& sticker = *layers().back();
  sticker.setLocalScale({2, 2, 2});

  Node& perLetter = addText("Anna");
  // Three colours are given, so the record fills `shaderColor1` to `shaderColor3` and leaves the
  // fourth absent. The bytes 19, 136, 8 are 13, 88, 08 in hex, which gives "138808".
  colors().resetSeperateTextColor({Color::fromBytes(19, 136, 8), Color::white(), Color::fromBytes(255, 153, 51)});
  Node& solid = addText("Tom");
  colors().changeFontColor(Color::fromBytes(255, 0, 0));
  // The turn goes on the layout inside the layer, while position, size and scale go on the layer
  // node itself. Angles are stored below zero: 30 - 360 = -330 and 45 - 360 = -315.
  edit(solid).verticalLayout->node().setLocalEulerAngles({30, 45, 0});
  // The texture is put on the image directly and not through `PatternFill`, and the colour style
  // is still written as 1 below.
  edit(solid).maskingImg.at(0)->setTexture(gfx::Texture::create(4, 4, "p7"));
  solid.setAnchoredPosition({12, -34});
  solid.setSize({500, 120});
  solid.setLocalScale({1.5f, 1.5f, 1.5f});
  Node& gradient = addText("Eve");
  // The first colour carries its own alpha, 80, and keeps it. The second has six digits and is
  // written with full alpha as "00FF00FF".
  colors().changeFontColorGradientByName("Vertical", "FF000080", "00FF00", "0000FF", "FFFFFF");

  page->stickerImgs = {&sticker};
  // The records follow the order of this list, so `solid` is `textNameDetails[1]`.
  page->textArea = {&perLetter, &solid, &gradient};
  const ItemEntry e = written();
  EXPECT_EQ(e.bgImage, "");
  EXPECT_EQ(e.bgColor, "0000FFFF");
  EXPECT_EQ(e.frameImg, "f3.png");

  ASSERT_EQ(e.stickerDetails.size(), 1u);
  const StickersDetails& s = e.stickerDetails[0];
  EXPECT_EQ(s.StickerUrl, "s12.png");
  EXPECT_EQ(s.stickerPosX, "-120.5");
  EXPECT_EQ(s.stickerPosY, "40");
  EXPECT_EQ(s.stickerWidth, "150");
  EXPECT_EQ(s.stickerHeight, "90");
  EXPECT_EQ(s.scale, "2");
  EXPECT_EQ(s.indexNo, 1);

  ASSERT_EQ(e.textNameDetails.size(), 3u);
  const TextDetails& p = e.textNameDetails[0];
  EXPECT_EQ(p.colorStyle, 3);
  // Per-letter colours are written with six digits and no alpha, unlike the eight digits of a
  // solid or gradient colour.
  EXPECT_EQ(p.shaderColor1, "138808");
  EXPECT_EQ(p.shaderColor2, "FFFFFF");
  EXPECT_EQ(p.shaderColor3, "FF9933");
  EXPECT_FALSE(p.shaderColor4.has_value());
  EXPECT_EQ(p.direction, "none");
  EXPECT_NE(p.text->find("</color>"), std::string::npos) << "the tagged string";
  EXPECT_EQ(p.maskImg, "") << "no pattern";

  const TextDetails& t = e.textNameDetails[1];
  EXPECT_EQ(t.colorStyle, 1);
  EXPECT_EQ(t.shaderColor1, "FF0000FF");
  // A solid text fills its unused colours with "000000", where the per-letter record above has no
  // fourth colour at all.
  EXPECT_EQ(t.shaderColor2, "000000");
  EXPECT_EQ(t.shaderColor4, "000000");
  EXPECT_EQ(t.direction, "none");
  EXPECT_EQ(t.textRotateX, "-330");
  EXPECT_EQ(t.textRotateY, "-315");
  EXPECT_EQ(t.maskImg, "p7") << "the pattern's name, no extension added";
  EXPECT_EQ(t.text, "Tom");
  // Font and size are compared with the live view, so a change of the editor's defaults does not
  // break this test.
  EXPECT_EQ(t.fontName, view(solid, 0).font()->name());
  EXPECT_EQ(t.textSize, std::to_string(view(solid, 0).fontSize()));
  EXPECT_EQ(t.textPosX, "12");
  EXPECT_EQ(t.textPosY, "-34");
  EXPECT_EQ(t.textWidth, "500");
  EXPECT_EQ(t.textHeight, "120");
  EXPECT_EQ(t.scale, "1.5");
  EXPECT_EQ(t.shadowGap, "-260");
  EXPECT_EQ(t.isEnableShadow, "0") << "the first shadow mask's alpha";
  EXPECT_EQ(t.shadowOpacity, "0");
  EXPECT_EQ(t.textOpacity, "1");
  EXPECT_EQ(t.indexNo, 1);

  const TextDetails& g = e.textNameDetails[2];
  EXPECT_EQ(g.colorStyle, 2);
  EXPECT_EQ(g.shaderColor1, "FF000080");
  EXPECT_EQ(g.shaderColor2, "00FF00FF");
  EXPECT_EQ(g.direction, "Vertical");
  EXPECT_EQ(g.textRotateX, "0");

  // A background with a picture: its name and an empty colour.
  layerOps().setBG(gfx::Texture::create(4, 4, "bg_dots.png"), Color::white());
  // This save adds a second entry to the same file, and `written()` returns that newer one. The
  // white passed with the picture is not written.
  const ItemEntry withPicture = written();
  EXPECT_EQ(withPicture.bgImage, "bg_dots.png") << "a name that ends in .png gets no second one";
  EXPECT_EQ(withPicture.bgColor, "");
}

TEST_F(XMLManagerTest, AShownPatternIsWrittenWithColourStyleZeroSoThatReadingKeepsIt) {
  Node& text = addText("Eli");
  editor->part<PatternFill>().setMaskingImage(gfx::Texture::create(4, 4, "p9"));
  page->textArea = {&text};
  // Copied by value, because `written()` returns a temporary whose list is gone after this
  // statement.
  const TextDetails shown = written().textNameDetails.at(0);
  EXPECT_EQ(shown.maskImg, "p9");
  EXPECT_EQ(shown.colorStyle, 0) << "a style of 1 to 3 would hide the pattern when the document is read";

  colors().changeFontColor(Color::fromBytes(255, 0, 0));  // hides the pattern
  const TextDetails hidden = written().textNameDetails.at(0);
  EXPECT_EQ(hidden.maskImg, "p9") << "the hidden pattern's name is still written";
  EXPECT_EQ(hidden.colorStyle, 1);
  EXPECT_EQ(hidden.shaderColor1, "FF0000FF");
}

TEST_F(XMLManagerTest, AnOutlineAndUpperCaseColourTagsAreWrittenAsTheyShow) {
  Node& outlined = addText("Ivy");
  // A layer shows its text through several views, so the outline is set on each of them.
  for (const Ref<TextView>& v : edit(outlined).editText) {
    v->setOutlineWidth(2.5f);
    v->setOutlineColor(Color::fromBytes(0, 0, 255));
  }
  Node& shouted = addText("Max");
  colors().resetSeperateTextColor({Color::fromBytes(19, 136, 8), Color::white()});
  for (const Ref<TextView>& v : edit(shouted).editText) {
    std::string upper = v->text();
    // The cast to `unsigned char` is needed because `std::toupper` is undefined for negative
    // values, which a plain `char` may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    v->setText(upper);  // what the Caps button does to a per-letter text, tags and all
  }
  page->textArea = {&outlined, &shouted};
  const ItemEntry e = written();
  ASSERT_EQ(e.textNameDetails.size(), 2u);
  EXPECT_EQ(e.textNameDetails[0].outlineWidth, std::optional<std::string>("2.5"));
  EXPECT_EQ(e.textNameDetails[0].outlineColor, std::optional<std::string>("0000FFFF"));
  EXPECT_EQ(e.textNameDetails[1].outlineWidth, std::nullopt) << "no outline, no element";
  // The tags now read `</COLOR>`, so the writer must find them whatever their case to still report
  // the per-letter style.
  EXPECT_EQ(e.textNameDetails[1].colorStyle, 3);
}

TEST_F(XMLManagerTest, ASecondWriteAppendsThePagesAgainAndAFailedOneLeavesTheFile) {
  addText("Anna");
  // The page's own lists stay empty here, so the one text record checked below can only come from
  // the canvas.
  page->followsCanvas = true;  // the page is the canvas as it is
  manager->saveItems();
  manager->saveItems();
  const ItemDatabase twice = loadItemDatabase(manager->documentFile());
  ASSERT_EQ(twice.list.size(), 2u);
  EXPECT_EQ(twice.list[0], twice.list[1]);
  EXPECT_EQ(twice.list[0].textNameDetails.size(), 1u);

  const std::string before = readWholeText(manager->documentFile());
  Node& broken = addText("Tom");
  // The writer takes the shadow values from the first mask, so a layer without masks cannot be
  // written and the save throws.
  edit(broken).shadowMasks.clear();
  EXPECT_THROW(manager->saveItems(), SceneError);
  EXPECT_EQ(readWholeText(manager->documentFile()), before);
  // The database in memory must not grow either, or the next successful save would write entries
  // of the failed one.
  EXPECT_EQ(manager->itemDatabase.list.size(), 2u) << "the pages built before the failing one would stay";
}

TEST_F(XMLManagerTest, ALoadReadsTheFileAndBuildsItOnTheCanvasFromTheCacheFolders) {
  // Fonts come from the font cache through a frame task, which this scene without a frame loop cannot run.
  std::vector<std::string> fonts;
  // Replaces the font loading with a recorder, which also lets the test check which name was asked
  // for.
  CanvasBuilder::hooks(registry).dowloadAndSetFont = [&](layerCreator&, const std::string& name) {
    fonts.push_back(name);
  };
  Node& text = addText("Anna");
  text.setLocalScale({1.5f, 1.5f, 1.5f});
  page->followsCanvas = true;
  manager->saveItems();
  // The canvas has to be empty before the load, otherwise the single layer counted afterwards
  // could be the old one.
  edit(text).closeBtn();
  endFrame();
  ASSERT_TRUE(layers().empty());

  // With the memory emptied, the entry found after `LoadItems()` must have come from the file.
  manager->itemDatabase = {};
  manager->LoadItems();
  ASSERT_EQ(manager->itemDatabase.list.size(), 1u);
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(view(*layers()[0], 0).text(), "Anna");
  EXPECT_FLOAT_EQ(layers()[0]->localScale().x, 1.5f) << "the cache source applies the record's scale";
  EXPECT_EQ(fonts, std::vector<std::string>{view(*layers()[0], 0).font()->name()}) << "by name, from the font cache";

  // Cut off after two opening tags. The load must fail before it touches the canvas, so the layer
  // from the first load is still the only one.
  writeWholeFile(manager->documentFile(), asBytes("<ItemDatabase><Data>"));
  EXPECT_THROW(manager->LoadItems(), DocumentError);
  EXPECT_EQ(layers().size(), 1u) << "a file that is no document builds nothing";
}

}  // namespace
}  // namespace letrova::test
