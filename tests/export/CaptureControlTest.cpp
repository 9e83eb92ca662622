// Saving the canvas: the save control's checks and dialog, the capture's picture (size, alpha, colours), the hand-off
// to the album and the creations list, the private copies, and what happens when a step fails.
#include "export/CaptureControl.h"
#include "canvas/UndoHistory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/PhotoImport.h"
#include "canvas/LayerHandles.h"
#include "canvas/LayerOperations.h"
#include "canvas/objectEdit.h"
#include "export/zzTransparencyCapture.h"
#include "platform/device/ScriptedDialogService.h"
#include "platform/device/ScriptedGalleryService.h"
#include "platform/device/ScriptedPermissionService.h"
#include "platform/formats/FileIo.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "tests/export/ExportScene.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;
using test::alphaCensus;
using test::ExportScene;

class CaptureControlTest : public ExportScene {
 protected:
  // The one picture in the album, decoded.
  gfx::TexturePtr savedPicture() const {
    const std::vector<std::string> files = filesIn(albumFolder());
    if (files.size() != 1) throw std::runtime_error("the album holds " + std::to_string(files.size()) + " files");
    return gfx::Texture::loadFile(fs::path(albumFolder()) / files[0]);
  }
  const std::vector<ScriptedDialogService::Record>& dialogs() const { return scripted().dialogs->shown(); }
  // The alpha of a layer's handles: 1 while it is selected.
  static float handleAlpha(const Node& layer) { return layer.getComponent<LayerHandles>()->controlButtons->alpha(); }
};

TEST_F(CaptureControlTest, AnEmptyCanvasGetsTheToastAndNoDialog) {
  openBlankCreation();
  capture().saveWatermark(false);
  EXPECT_EQ(toasts(), std::vector<std::string>{"Please Create your Creation First."});
  EXPECT_TRUE(dialogs().empty());

  // Only deselecting: no toast, no dialog, with or without layers.
  capture().saveWatermark(true);
  Node& layer = addText("Sophia");
  EXPECT_EQ(handleAlpha(layer), 1.0f);
  capture().saveWatermark(true);
  EXPECT_EQ(toasts().size(), 1u);
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(handleAlpha(layer), 0.0f);
}

// A background colour alone, or a frame alone, is a creation; "No" changes nothing but the deselection.
TEST_F(CaptureControlTest, ABackgroundOrAFrameAloneAsksToSaveAndNoKeepsTheEditorOpen) {
  openBlankCreation();
  for (ImageView* view : {editor().bgParent.get(), editor().frameImg.get()}) {
    Color visible = view->color();
    visible.a = 1.0f;
    view->setColor(visible);
    scripted().dialogs->queueAnswer(false);
    capture().saveWatermark(false);
    frames(2);
    visible.a = 0.0f;
    view->setColor(visible);
  }
  ASSERT_EQ(dialogs().size(), 2u);
  EXPECT_EQ(dialogs()[0].request.title, "Confirm Save?");
  EXPECT_EQ(dialogs()[0].request.message, "Are you sure want to save your creation.");
  EXPECT_EQ(dialogs()[0].request.yesLabel, "Yes");
  EXPECT_EQ(dialogs()[0].request.noLabel, "No");
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(editor().EditingScreen->activeSelf());
  EXPECT_TRUE(filesIn(albumFolder()).empty());
}

// One opaque text on a transparent canvas: clear around it, opaque inside in the text's colour, soft edges.
TEST_F(CaptureControlTest, TheCaptureIsTransparentAroundAnOpaqueText) {
  openBlankCreation();
  addText("Sophia");
  saveAnsweringYes();
  const gfx::TexturePtr picture = savedPicture();
  // The canvas node of the reference layout: 1080 x 1080.
  ASSERT_EQ(picture->width(), 1080);
  ASSERT_EQ(picture->height(), 1080);
  EXPECT_EQ(picture->getPixel(0, 0), (gfx::Rgba8{0, 0, 0, 0}));
  EXPECT_EQ(picture->getPixel(1079, 1079), (gfx::Rgba8{0, 0, 0, 0}));
  const test::AlphaCensus census = alphaCensus(*picture);
  EXPECT_GT(census.clear, 1080L * 1080 * 3 / 4);
  EXPECT_GT(census.opaque, 5000);
  EXPECT_GT(census.between, 500);
  // Every opaque pixel is the text's own colour (#D81B60), give or take the rounding of the two renders.
  const auto pixels = picture->pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    if (pixels[i + 3] != 255) continue;
    ASSERT_NEAR(pixels[i], 0xD8, 2) << i / 4;
    ASSERT_NEAR(pixels[i + 1], 0x1B, 2) << i / 4;
    ASSERT_NEAR(pixels[i + 2], 0x60, 2) << i / 4;
  }
}

TEST_F(CaptureControlTest, AnOpaqueBackgroundIsOpaqueEverywhere) {
  openBlankCreation();
  editor().part<LayerOperations>().setBG(nullptr, Color::fromBytes(0x33, 0x66, 0xCC));
  addText("Liam");
  saveAnsweringYes();
  const gfx::TexturePtr picture = savedPicture();
  EXPECT_EQ(alphaCensus(*picture).opaque, 1080L * 1080);
  EXPECT_EQ(picture->getPixel(3, 3), (gfx::Rgba8{0x33, 0x66, 0xCC, 255}));
}

// The road of a save: the picture lands in the album and as the last item of the list, the private copy is gone,
// the editor is closed on the creations tab, the capture camera is off and the canvas is the main camera's again.
TEST_F(CaptureControlTest, ASavedPictureIsInTheAlbumAndTheFirstItemAndTheEditorClosesOnTheCreationsTab) {
  // An older picture, listed at start-up.
  fs::create_directories(albumFolder());
  writeWholeFile(fs::path(albumFolder()) / "Letrova_2020_01_01_10_00_00_000.png",
                 gfx::Texture::create(8, 8)->encodePng());
  start();
  ASSERT_EQ(items().size(), 1u);

  openBlankCreation();
  addText("Sophia");
  saveAnsweringYes();
  const std::vector<std::string> album = filesIn(albumFolder());
  ASSERT_EQ(album.size(), 2u);
  const std::string saved = album[0] == "Letrova_2020_01_01_10_00_00_000.png" ? album[1] : album[0];
  EXPECT_EQ(saved.size(), std::string("Letrova_2024_03_05_14_07_09_123.png").size()) << saved;
  ASSERT_EQ(items().size(), 2u);
  EXPECT_EQ(items().front()->name(), saved) << "the newest on top";
  EXPECT_EQ(filesIn(persistentFolder() + "/Letrova1"), std::vector<std::string>{});

  EXPECT_FALSE(editor().EditingScreen->activeSelf());
  EXPECT_TRUE(editor().mainScreenCanvas->activeSelf());
  EXPECT_TRUE(at("/mainScreenCanvas/MyCreations").activeSelf());
  EXPECT_FALSE(at("/mainScreenCanvas/androidScroll").activeSelf());
  EXPECT_FALSE(editor().camera->node().activeSelf());
  EXPECT_EQ(editor().captureObject->camera.get(), Camera::main(app().scene()));
  EXPECT_EQ(editor().camera->backgroundColor(), Color::black());
  // The rectangle of the capture: the canvas node on the reference screen.
  EXPECT_EQ(capture().x, 0.0f);
  EXPECT_EQ(capture().y, 420.0f);
  EXPECT_EQ(editor().part<PhotoImport>().width, 1080.0f);
  EXPECT_EQ(editor().part<PhotoImport>().height, 1080.0f);
}

// Whatever the window (small, wide), the picture is the canvas at its reference size.
TEST_F(CaptureControlTest, ThePictureDoesNotDependOnTheWindowsSize) {
  for (const Vec2 window : {Vec2{540, 960}, Vec2{1600, 900}}) {
    fs::remove_all(albumFolder());
    start(window);
    openBlankCreation();
    addText("Sophia");
    saveAnsweringYes();
    const gfx::TexturePtr picture = savedPicture();
    EXPECT_EQ(picture->width(), 1080) << window.x;
    EXPECT_EQ(picture->height(), 1080) << window.x;
    EXPECT_GT(alphaCensus(*picture).opaque, 5000) << window.x;
    // The window's own screen is back.
    frames(1);
    EXPECT_EQ(app().scene().scaleFactor(), std::min(window.x / 1080.0f, window.y / 1920.0f));
  }
}

// At export scale 2 the picture is twice the reference size along each side, the text drawn anew at that size.
TEST_F(CaptureControlTest, ExportScaleTwoGivesTwiceTheReferenceSize) {
  start();
  Const::resetForTests();
  ConstOverrides twice;
  twice.serverUrl = "http://127.0.0.1:1/";
  twice.exportScale = 2;
  Const::configure(twice);
  openBlankCreation();
  addText("Sophia");
  // Markers on the corners of the whole screen: the area of the reference screen itself.
  Node& screen = *editor().EditingScreen;
  Node& lowerLeft = screen.createChild("ScreenLowerLeft");
  Node& upperRight = screen.createChild("ScreenUpperRight");
  lowerLeft.setAnchorMin({0, 0});
  lowerLeft.setAnchorMax({0, 0});
  upperRight.setAnchorMin({1, 1});
  upperRight.setAnchorMax({1, 1});
  for (Node* marker : {&lowerLeft, &upperRight}) marker->setSizeDelta({0, 0});
  capture().leftDownMarker = &lowerLeft;
  capture().rightUpMarker = &upperRight;
  capture().areaMarker = &upperRight;
  saveAnsweringYes();
  const gfx::TexturePtr picture = savedPicture();
  EXPECT_EQ(picture->width(), 2160);
  EXPECT_EQ(picture->height(), 3840);
  // The canvas node (1080 units square in the middle) is drawn there at twice its size; above it, nothing.
  EXPECT_EQ(picture->getPixel(1080, 200).a, 0);
  EXPECT_GT(alphaCensus(*picture).opaque, 4 * 5000);
}

// Two pictures of one name (two saves in the same millisecond) are both kept and both listed.
TEST_F(CaptureControlTest, TwoSavesInOneMillisecondKeepBothPictures) {
  const std::string copies = persistentFolder() + "/Letrova1";
  fs::create_directories(copies);
  const std::string name = "Letrova_2024_03_05_14_07_09_123.png";
  for (std::uint8_t shade : {std::uint8_t{40}, std::uint8_t{200}}) {
    const gfx::TexturePtr picture = gfx::Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, shade));
    zzTransparencyCapture::captureScreenshot(app().scene(), copies + "/" + name, picture);
  }
  EXPECT_EQ(filesIn(albumFolder()),
            (std::vector<std::string>{"Letrova_2024_03_05_14_07_09_123.png", "Letrova_2024_03_05_14_07_09_123_2.png"}));
  ASSERT_EQ(items().size(), 2u);
  EXPECT_EQ(items()[0]->name(), "Letrova_2024_03_05_14_07_09_123_2.png") << "the later one on top";
  EXPECT_EQ(gfx::Texture::loadFile(fs::path(albumFolder()) / "Letrova_2024_03_05_14_07_09_123.png")->getPixel(0, 0).r,
            40);
  EXPECT_TRUE(filesIn(copies).empty());
}

TEST_F(CaptureControlTest, TheInEditorSaveKeepsTheEditorOpen) {
  openBlankCreation();
  addText("Sophia");
  capture().saveThumbnail();
  frames(1);
  EXPECT_EQ(filesIn(albumFolder()).size(), 1u);
  EXPECT_EQ(items().size(), 1u);
  EXPECT_TRUE(editor().EditingScreen->activeSelf());
  EXPECT_EQ(editor().videoArea->childCount(), 2);
  EXPECT_TRUE(filesIn(persistentFolder() + "/Letrova").empty());
}

TEST_F(CaptureControlTest, WhenTheGalleryStoresNothing) {
  openBlankCreation();
  addText("Sophia");
  // The gallery reports failure (the album folder cannot be written, the disk is full): no item, the private copy
  // kept, the creation still in the editor, and the toast says why.
  scripted().gallery->setSaveFails(true);
  saveAnsweringYes();
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(filesIn(persistentFolder() + "/Letrova1").size(), 1u);
  EXPECT_TRUE(editor().EditingScreen->activeSelf());
  ASSERT_EQ(editor().videoArea->childCount(), 2);
  EXPECT_EQ(editor().videoArea->children()[1]->name(), "Sophia");
  EXPECT_EQ(toasts(), std::vector<std::string>{CaptureControl::kAlbumFailed});
  EXPECT_NE(logged.find("Letrova1"), std::string::npos) << "the log says where the picture is kept";

  // Without the write permission the gallery stores nothing and never answers: the private copy stays.
  scripted().gallery->setSaveFails(false);
  scripted().permissions->setAnswer(Permission::WriteStorage, false);
  scripted().permissions->request(Permission::WriteStorage, nullptr);
  openBlankCreation();
  addText("Liam");
  saveAnsweringYes();
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(filesIn(persistentFolder() + "/Letrova1").size(), 2u) << "beside the one the album refused";
  EXPECT_FALSE(editor().EditingScreen->activeSelf());
}

// A private folder that cannot be made: nothing is saved, the user is told, the creation stays in the editor, and
// the capture camera is put back.
TEST_F(CaptureControlTest, AFailedWriteKeepsTheCreationInTheEditor) {
  fs::create_directories(persistentFolder());
  writeWholeFile(persistentFolder() + "/Letrova1", asBytes("a file in the way"));
  openBlankCreation();
  addText("Sophia");
  saveAnsweringYes();
  EXPECT_EQ(toasts(), std::vector<std::string>{"Your creation could not be saved."});
  EXPECT_NE(logged.find("Letrova1"), std::string::npos) << logged;
  EXPECT_TRUE(editor().EditingScreen->activeSelf());
  EXPECT_EQ(editor().videoArea->childCount(), 2);
  EXPECT_FALSE(editor().camera->node().activeSelf());
  EXPECT_EQ(editor().captureObject->camera.get(), Camera::main(app().scene()));
  EXPECT_TRUE(filesIn(albumFolder()).empty());
}

TEST_F(CaptureControlTest, BackAsksAndYesGoesHomeOnTheTabItShowed) {
  openBlankCreation();
  addText("Sophia");
  scripted().dialogs->queueAnswer(false);
  capture().captureScreen();
  frames(1);
  EXPECT_TRUE(editor().EditingScreen->activeSelf());
  EXPECT_EQ(editor().videoArea->childCount(), 2);

  scripted().dialogs->queueAnswer(true);
  capture().captureScreen();
  frames(1);
  ASSERT_EQ(dialogs().size(), 2u);
  EXPECT_EQ(dialogs()[1].request.title, "Confirm Back?");
  EXPECT_EQ(dialogs()[1].request.message, "All your unsaved creation will be lost.");
  EXPECT_FALSE(editor().EditingScreen->activeSelf());
  EXPECT_EQ(editor().videoArea->childCount(), 1);
  EXPECT_TRUE(at("/mainScreenCanvas/androidScroll").activeSelf());
  EXPECT_FALSE(at("/mainScreenCanvas/MyCreations").activeSelf());
  EXPECT_TRUE(filesIn(albumFolder()).empty());
}

// Back asks only when leaving would lose something: not on the canvas as opened, nor after an edit undone, nor after
// a save that stayed in the editor.
TEST_F(CaptureControlTest, BackWithNothingUnsavedLeavesWithoutAsking) {
  const auto backLeavesAtOnce = [this] {
    const std::size_t asked = dialogs().size();
    capture().captureScreen();
    frames(1);
    return dialogs().size() == asked && !editor().EditingScreen->activeSelf();
  };
  openBlankCreation();
  frames(1);
  EXPECT_TRUE(backLeavesAtOnce()) << "the canvas as opened";

  openBlankCreation();
  frames(1);
  addText("Sophia");
  editor().part<UndoHistory>().recordEditStep();
  frames(1);
  editor().part<UndoHistory>().undo();
  frames(1);
  EXPECT_TRUE(backLeavesAtOnce()) << "an edit undone";

  openBlankCreation();
  frames(1);
  addText("Sophia");
  capture().saveThumbnail();
  frames(2);
  EXPECT_TRUE(backLeavesAtOnce()) << "saved without leaving";
  EXPECT_TRUE(dialogs().empty());
}

TEST(CaptureFileNameTest, IsTheLocalTimeToTheMillisecond) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 14;
  local.tm_min = 7;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(123);
  EXPECT_EQ(CaptureControl::fileNameAt(when), "Letrova_2024_03_05_14_07_09_123.png");
  EXPECT_EQ(CaptureControl::fileNameAt(when + std::chrono::milliseconds(877)), "Letrova_2024_03_05_14_07_10_000.png");
}

// The pixel rule: alpha from the pair, colour over black divided by it; alpha 0 is transparent black.
TEST(zzTransparencyCaptureTest, GetColorDerivesStraightColourAndAlpha) {
  EXPECT_FLOAT_EQ(zzTransparencyCapture::getAlpha(0.25f, 0.75f), 0.5f);
  struct Case {
    Color black, white;
    gfx::Rgba8 expected;
  };
  const Case cases[] = {
      {Color::fromBytes(200, 100, 50), Color::fromBytes(200, 100, 50), {200, 100, 50, 255}},  // opaque
      {Color::fromBytes(0, 0, 0), Color::fromBytes(255, 255, 255), {0, 0, 0, 0}},             // clear
      {Color::fromBytes(128, 64, 0), Color::fromBytes(255, 191, 127), {255, 128, 0, 128}},    // half red-orange
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfx::toRgba8(zzTransparencyCapture::getColor(c.black, c.white)), c.expected);
  }
}

}  // namespace
}  // namespace letrova
