// Editable drafts on the real editor screens: a draft holds the document and every picture and font it names, it
// reopens equal (by document) to what was saved, drawing order, scales, turns and tilts included, and a new draft
// replaces the old one whole.

#include "creation/DraftStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "canvas/CanvasBuilder.h"
#include "canvas/LayerStateText.h"
#include "document/DocumentReader.h"
#include "creation/Drafts.h"
#include "creation/XMLManager.h"
#include "platform/formats/Bytes.h"
#include "platform/formats/FileIo.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/gfx/Texture.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "tests/canvas/EditorScene.h"
#include "text/ArcText.h"
#include "text/ColorStyles.h"
#include "text/TemplateFonts.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

gfx::TexturePtr picture(int width, std::string name) {
  gfx::TexturePtr t = gfx::Texture::create(width, 4, std::move(name));
  t->setPixel(0, 0, {10, 20, 30, 255});
  return t;
}

class DraftStoreTest : public EditorScene {
 protected:
  DraftStoreTest() {
    Const::setAppDataStorePath(scene, tempRoot + "/data");
    // The template font task, run at once (this scene has no frame loop): the package's font on the selected views.
    CanvasBuilder::hooks(registry).loadLocalFontFile = [this](layerCreator&, const std::string& path) {
      const gfx::FontPtr font = TemplateFonts::loadPackage(path);
      for (const auto* list : {&editor->selectedText, &editor->maskSelectedText})
        for (const Ref<TextView>& v : *list) v->setFont(font);
    };
  }

  void clearCanvas() {
    for (Node* layer : layers()) edit(*layer).closeBtn();
    layerOps().setBG(nullptr, Color{1, 1, 1, 0});
    editor->frameImg->setTexture(nullptr);
    endFrame();
  }

  const std::string picturePath = "/pictures/Letrova/Letrova_2026_12_24_10_00_00_000.png";
};

TEST_F(DraftStoreTest, ADraftKeepsItsFilesAndReopensEqualToWhatWasSaved) {
  layerOps().setBG(picture(8, "bg_dots.png"), Color::white());
  layerOps().setFrameImageFromTexture(picture(6, "f1.png"), true, 0, 0, 200, 200, 1);
  Node& anna = addText("Anna");
  edit(anna).maskingImg.at(0)->setTexture(picture(5, "p7"));
  layerOps().setFrameImageFromTexture(picture(7, "s12"), false, 100, -50, 90, 150, 1);
  Node& sticker = *layers().back();
  sticker.setLocalScale({1.5f, 1.5f, 1.5f});
  sticker.setLocalEulerAngles({0, 0, 20});
  Node& tom = addText("Tom");
  colors().changeFontColor(Color::fromBytes(255, 0, 0));
  edit(tom).verticalLayout->node().setLocalEulerAngles({30, 45, 0});
  tom.setLocalEulerAngles({0, 0, 10});
  tom.setLocalScale({1.2f, 1.2f, 1.2f});
  tom.setAnchoredPosition({40, 300});
  edit(sticker).setLocked(true);
  edit(anna).setHidden(true);

  const ItemDatabase before = DraftStore::draftOf(*editor).document;
  DraftStore::writeDraft(*editor, picturePath);
  const fs::path folder = DraftStore::folderFor(scene, picturePath);
  EXPECT_EQ(folder, fs::path(tempRoot + "/data/DRAFTS/Letrova_2026_12_24_10_00_00_000"));
  EXPECT_TRUE(DraftStore::hasDraft(scene, picturePath));
  for (const char* file : {"item_data.xml", "bg_dots.png", "f1.png", "p7", "s12.png", "lobster.otf_andri"})
    EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  EXPECT_EQ(loadItemDatabase(folder / "item_data.xml"), before);
  EXPECT_EQ(before.list.size(), 2u) << "a sticker above a text starts a second page, keeping the order";

  clearCanvas();
  ASSERT_TRUE(layers().empty());
  editor->part<Drafts>().editDraft(picturePath);
  const ItemDatabase after = DraftStore::draftOf(*editor).document;
  EXPECT_EQ(after, before);
  ASSERT_EQ(layers().size(), 3u);
  EXPECT_EQ(layers()[0]->name(), "Anna");
  EXPECT_EQ(layers()[1]->name(), "Frame");
  EXPECT_EQ(layers()[2]->name(), "Tom");
  EXPECT_FLOAT_EQ(layers()[1]->localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(layers()[2]->localEulerAngles().z, 10.0f);
  EXPECT_TRUE(edit(*layers()[0]).isHidden()) << "a hidden layer stays hidden";
  EXPECT_TRUE(edit(*layers()[1]).isLocked) << "and a locked one locked";
  EXPECT_FALSE(edit(*layers()[2]).isLocked);
  EXPECT_FALSE(edit(*layers()[2]).isHidden());
  EXPECT_EQ(editor->bgParent->texture()->width(), 8);
  EXPECT_EQ(editor->bgParent->texture()->getPixel(0, 0), (gfx::Rgba8{10, 20, 30, 255})) << "the picture's pixels";
  EXPECT_EQ(view(*layers()[2], 0).font()->name(), "lobster.otf");
}

// Any text survives a draft byte for byte (emoji sequences, combining marks, right-to-left letters), and the draft
// names the installed fonts its letters fell back to.
TEST_F(DraftStoreTest, NamesInAnyScriptComeBackWholeWithTheirFallbackFamilies) {
  const std::vector<std::string> names = {"\u0645\u062D\u0645\u062F \U0001F44B\U0001F3FD", "\u738B\u82B3",
                                          "Zoe\u0308 \U0001F468\u200D\U0001F469\u200D\U0001F467"};
  for (const std::string& name : names) addText(name);
  const DraftStore::Draft draft = DraftStore::draftOf(*editor);
  std::vector<std::string> expected;
  for (Node* layer : layers()) {
    for (const std::string& family : view(*layer, 0).fallbackFamilies())
      if (std::find(expected.begin(), expected.end(), family) == expected.end()) expected.push_back(family);
  }
  ASSERT_GE(expected.size(), 3u) << "Arabic, Chinese and emoji each need a font beside the layer's own";
  EXPECT_EQ(draft.fallbackFamilies, expected);
  DraftStore::writeDraft(*editor, picturePath);
  const fs::path folder = DraftStore::folderFor(scene, picturePath);
  std::string listed;
  for (const std::string& family : expected) listed += family + "\n";
  EXPECT_EQ(readWholeText(folder / DraftStore::kFallbackFontsName), listed);

  // A family no longer installed is named in the log; the draft still opens.
  writeWholeFile(folder / DraftStore::kFallbackFontsName, asBytes(listed + "Gone Sans Nowhere\n"));
  std::vector<std::string> warnings;
  editor->scene().log().setSink([&](LogLevel, std::string_view line) {
    if (line.find("is not installed") != std::string_view::npos) warnings.emplace_back(line);
  });
  clearCanvas();
  editor->part<Drafts>().editDraft(picturePath);
  ASSERT_EQ(layers().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(view(*layers()[i], 0).text(), names[i]);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'Gone Sans Nowhere' is not installed"), std::string::npos) << warnings[0];
}

// A layer's state text (the form undo keeps it in): every node's layout and every component's value fields.
std::vector<std::string> stateLines(const Node& layer, const ComponentRegistry& registry) {
  const std::string text = ownLine(layer) + bodyText(layer, registry);
  std::vector<std::string> out;
  for (const std::string_view line : splitLines(text)) out.emplace_back(line);
  return out;
}

TEST_F(DraftStoreTest, AReopenedDraftKeepsEveryStyleOfItsLayersAndAnOlderOneOpensFromItsDocument) {
  layerOps().setBG(nullptr, Color::fromBytes(20, 40, 200));
  Node& anna = addText("Anna");
  colors().resetSeperateTextColor(
      {Color::fromBytes(0, 128, 128), Color::fromBytes(255, 140, 0), Color::fromBytes(255, 220, 0)});
  for (const Ref<TextView>& v : edit(anna).editText) {
    v->setFontStyle(3);
    v->setAlignmentName("MiddleLeft");
    v->setOutlineWidth(3);
    v->setOutlineColor(Color::fromBytes(250, 250, 0));
    if (auto* arc = v->node().getComponent<ArcText>()) arc->setArcAngle(80);
    if (auto* shadow = v->node().getComponent<DropShadowEffect>()) {
      shadow->setEnabled(true);
      shadow->setOffset({6, -4});
      shadow->setColor(Color::fromBytes(0, 0, 0, 120));
    }
  }
  edit(anna).verticalLayout->node().setLocalEulerAngles({20, -15, 0});
  anna.setAnchoredPosition({-35.25f, 410.5f});
  anna.setLocalScale({1.3f, 1.3f, 1.3f});
  Node& tom = addText("Tom");
  tom.setAnchoredPosition({12, -300});
  const std::vector<std::string> annaBefore = stateLines(anna, registry);
  const std::vector<std::string> tomBefore = stateLines(tom, registry);
  const std::vector<std::string> backgroundBefore = stateLines(editor->bgParent->node(), registry);
  DraftStore::writeDraft(*editor, picturePath);

  clearCanvas();
  editor->part<Drafts>().editDraft(picturePath);
  ASSERT_EQ(layers().size(), 2u);
  EXPECT_EQ(stateLines(*layers()[0], registry), annaBefore);
  EXPECT_EQ(stateLines(*layers()[1], registry), tomBefore);
  EXPECT_EQ(stateLines(editor->bgParent->node(), registry), backgroundBefore);

  // A draft of an older version has the document alone: it opens as that document has it.
  fs::remove(DraftStore::folderFor(scene, picturePath) / DraftStore::kStateName);
  clearCanvas();
  editor->part<Drafts>().editDraft(picturePath);
  ASSERT_EQ(layers().size(), 2u);
  EXPECT_EQ(layers()[0]->name(), "Anna");
  EXPECT_EQ(layers()[1]->anchoredPosition(), (Vec2{12, -300}));
  EXPECT_NE(stateLines(*layers()[0], registry), annaBefore) << "the document alone cannot carry every style";
  EXPECT_TRUE(toasts().empty());
}

TEST_F(DraftStoreTest, ANewDraftReplacesTheOldOneWholeAndAMissingOneIsAToast) {
  addText("Anna");
  layerOps().setFrameImageFromTexture(picture(7, "s12"), false, 0, 0, 90, 150, 1);
  DraftStore::writeDraft(*editor, picturePath);
  const fs::path folder = DraftStore::folderFor(scene, picturePath);
  ASSERT_TRUE(fs::exists(folder / "s12.png"));

  edit(*layers().back()).closeBtn();
  endFrame();
  // A save cut short earlier left its staging folder behind: nothing of it gets into the new draft.
  const fs::path leftover = folder.parent_path() / ("." + folder.filename().string() + ".partial");
  fs::create_directories(leftover);
  writeWholeFile(leftover / "stale.png", asBytes("not a picture"));
  DraftStore::writeDraft(*editor, picturePath);
  EXPECT_FALSE(fs::exists(folder / "s12.png")) << "nothing of the old draft stays";
  EXPECT_FALSE(fs::exists(folder / "stale.png")) << "nor of the cut-short save";
  EXPECT_TRUE(DraftStore::hasDraft(scene, picturePath));
  std::vector<std::string> siblings;
  for (const auto& item : fs::directory_iterator(folder.parent_path())) siblings.push_back(item.path().filename());
  EXPECT_EQ(siblings, std::vector<std::string>{folder.filename().string()}) << "no staging folder left behind";

  EXPECT_FALSE(DraftStore::hasDraft(scene, "/pictures/Letrova/other.png"));
  editor->part<Drafts>().editDraft("/pictures/Letrova/other.png");
  EXPECT_EQ(toasts(), std::vector<std::string>{Drafts::kNoDraftMessage});
}

// What is kept of the canvas between saves follows every change: a second save, after the background, the frame
// and a layer changed, writes each block as written afresh from the nodes.
TEST_F(DraftStoreTest, ASecondSaveWritesTheCanvasStateAsItIsNow) {
  Node& layer = addText("Anna");
  layerOps().setBG(nullptr, Color::fromBytes(20, 40, 200));
  endFrame();
  DraftStore::writeDraft(*editor, picturePath);
  layerOps().setBG(nullptr, Color::fromBytes(200, 40, 20));
  editor->frameImg->setTexture(picture(5, "frame_dots"));
  layer.setAnchoredPosition({30, -12.5f});
  edit(layer).editText.front()->setFontSize(61);
  endFrame();
  DraftStore::writeDraft(*editor, picturePath);
  const std::string state = readWholeText(DraftStore::folderFor(scene, picturePath) / DraftStore::kStateName);
  const auto block = [&](const char* kind, const Node& node) {
    return std::string("= ") + kind + "\n" + ownLine(node) + bodyText(node, registry);
  };
  EXPECT_NE(state.find(block("background", editor->bgParent->node())), std::string::npos) << state;
  EXPECT_NE(state.find(block("frame", editor->frameImg->node())), std::string::npos);
  EXPECT_NE(state.find(block("layer", layer)), std::string::npos);
}

// A font the canvas read from a file (a template's or a draft's package) is linked into the next draft, not copied:
// the two drafts share the file, and each reopens with the font.
TEST_F(DraftStoreTest, AFontFromAPackageIsLinkedIntoTheNextDraft) {
  addText("Anna");
  DraftStore::writeDraft(*editor, picturePath);
  const fs::path first = DraftStore::folderFor(scene, picturePath) / "lobster.otf_andri";
  clearCanvas();
  editor->part<Drafts>().editDraft(picturePath);
  ASSERT_EQ(layers().size(), 1u);
  ASSERT_NE(view(*layers()[0], 0).font(), nullptr);
  EXPECT_EQ(view(*layers()[0], 0).font()->path(), first) << "the reopened layer's font is the package file";

  const std::string other = "/pictures/Letrova/Letrova_2026_12_24_11_00_00_000.png";
  DraftStore::writeDraft(*editor, other);
  const fs::path second = DraftStore::folderFor(scene, other) / "lobster.otf_andri";
  ASSERT_TRUE(fs::is_regular_file(second));
  EXPECT_TRUE(fs::equivalent(first, second)) << "one file in both drafts";
  clearCanvas();
  editor->part<Drafts>().editDraft(other);
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(view(*layers()[0], 0).font()->name(), "lobster.otf");
  EXPECT_EQ(view(*layers()[0], 0).font()->bytes(), readWholeFile(first));
}

// A picture still as read from a file under the data root is linked into the draft; one changed since, or read from
// elsewhere, is written from its pixels. Either way the draft reopens with the pixels the canvas had.
TEST_F(DraftStoreTest, APictureAsReadFromTheDataRootIsLinkedAndAnyOtherIsWritten) {
  struct Case {
    const char* name;
    bool underDataRoot;
    bool changedAfterReading;
    bool linked;
  };
  const Case cases[] = {
      {"kept.png", true, false, true},
      {"changed.png", true, true, false},
      {"outside.png", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = fs::path(c.underDataRoot ? tempRoot + "/data/TAMPLATES/love" : tempRoot + "/elsewhere") / c.name;
    fs::create_directories(file.parent_path());
    writeWholeFile(file, picture(9, c.name)->encodePng());
    const gfx::TexturePtr read = gfx::Texture::loadFile(file);
    if (c.changedAfterReading) read->setPixel(1, 1, {200, 100, 50, 255});
    clearCanvas();
    layerOps().setBG(read, Color::white());
    DraftStore::writeDraft(*editor, picturePath);
    const fs::path kept = DraftStore::folderFor(scene, picturePath) / c.name;
    ASSERT_TRUE(fs::is_regular_file(kept));
    EXPECT_EQ(fs::equivalent(kept, file), c.linked);
    EXPECT_EQ(gfx::Texture::loadFile(kept)->pixels().size(), read->pixels().size());
    EXPECT_TRUE(std::ranges::equal(gfx::Texture::loadFile(kept)->pixels(), read->pixels())) << "the canvas's pixels";
  }
}

}  // namespace
}  // namespace letrova::test
