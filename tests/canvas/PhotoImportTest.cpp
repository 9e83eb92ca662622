// Photos onto the canvas: the picker's start and answers, the crop screen's layout for landscape and portrait
// photos, placing the crop as the background or as a layer, the crop shapes, and the pinch zoom frame by frame.

#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/PanZoom.h"
#include "canvas/PhotoCropping.h"
#include "canvas/PhotoImport.h"
#include "canvas/TextElementLayer.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/device/ScriptedGalleryService.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/render/Camera.h"
#include "platform/scene/App.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ImageView.h"
#include "platform/views/ViewRegistration.h"
#include "platform/controls/Button.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

class PhotoImportTest : public EditorScene {
 protected:
  PhotoImport& photos() const { return editor->part<PhotoImport>(); }
  ScriptedGalleryService& gallery() const { return *services.scripted.gallery; }
  PhotoCropping& cropping() const { return *editor->cropScreen->getComponent<PhotoCropping>(); }
  bool cropScreenOpen() const { return editor->cropScreen->activeSelf() && editor->cropScreenBG->activeSelf(); }

  // A picture file of the given size in the test's folder.
  std::string pictureFile(const std::string& name, int width, int height) const {
    const std::string path = tempRoot + "/" + name;
    writeWholeFile(path, gfx::Texture::create(width, height)->encodePng());
    return path;
  }
  // Starts an import and answers the picker with path (none: cancelled).
  void pick(bool isBg, std::optional<std::string> path) {
    gallery().queuePick(std::move(path));
    photos().clickOnImgBtn(isBg);
    services.pump();
  }
};

TEST_F(PhotoImportTest, ThePhotoFillsTheFrameWidthLandscapeLowerAndPortraitHigher) {
  const Vec2 frame = editor->refrenceImg->node().size();
  const float square = editor->refrenceImgRect->node().size().x;
  struct Case {
    const char* what;
    float photoWidth;
    float photoHeight;
  };
  for (const Case& c : {Case{"landscape", 1200, 800}, Case{"portrait", 600, 900}, Case{"square", 500, 500}}) {
    photos().setTransform(c.photoHeight, c.photoWidth);
    EXPECT_EQ(photos().width, frame.x) << c.what;
    EXPECT_EQ(photos().height, frame.y) << c.what;
    EXPECT_EQ(photos().rectWidth, square) << c.what;
    const Vec2 free = editor->imageToZoom->node().size();
    EXPECT_EQ(free.x, frame.x) << c.what;
    EXPECT_FLOAT_EQ(free.y, frame.x * c.photoHeight / c.photoWidth) << c.what;
    EXPECT_FLOAT_EQ(editor->imageToZoomRect->node().size().y, square * c.photoHeight / c.photoWidth) << c.what;
    EXPECT_TRUE(cropScreenOpen()) << c.what;
  }
  photos().setTransform(800, 1200);
  EXPECT_LT(editor->imageToZoom->node().size().y, frame.x) << "landscape";
  photos().setTransform(900, 600);
  EXPECT_GT(editor->imageToZoom->node().size().y, frame.x) << "portrait";
}

// The background panel's photo tile opens the picker for a background.
TEST_F(PhotoImportTest, TheBackgroundPanelsPhotoTileOpensThePickerForTheBackground) {
  editor->BGPopup->setActive(true);
  Node& tile = at("/EditingScreen/Overlays/Panels/BGPopup/Photo");
  ASSERT_TRUE(tile.activeInHierarchy());
  gallery().queuePick(pictureFile("photo.png", 300, 150));
  tile.getComponent<Button>()->click();
  services.pump();
  ASSERT_EQ(gallery().pickers().size(), 1u);
  EXPECT_TRUE(photos().isBackground);
  EXPECT_TRUE(cropScreenOpen());
}

TEST_F(PhotoImportTest, APickOpensTheCropScreenWithOnePhotoOnBothShapes) {
  editor->layerToggle->setIsOn(true);
  pick(true, pictureFile("photo.png", 300, 150));
  ASSERT_EQ(gallery().pickers().size(), 1u);
  EXPECT_EQ(gallery().pickers()[0].title, "Select an image");
  EXPECT_EQ(gallery().pickers()[0].mimeType, "image/*");
  EXPECT_TRUE(photos().isBackground);
  EXPECT_FALSE(editor->layerToggle->isOn()) << "an import closes the layer panel";
  EXPECT_TRUE(cropScreenOpen());
  const gfx::TexturePtr& photo = editor->imageToZoom->texture();
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width(), 300);
  EXPECT_EQ(editor->imageToZoomRect->texture(), photo) << "one texture for both";

  // A picked file that cannot be loaded or decoded closes the crop screen (Done would place an empty layer) and
  // says why.
  const std::string broken = tempRoot + "/broken.png";
  writeWholeFile(broken, asBytes("\x89PNG\r\n\x1a\nnot really"));
  for (const std::string& bad : {tempRoot + "/missing.png", broken}) {
    const std::size_t shown = toasts().size();
    pick(false, bad);
    EXPECT_FALSE(cropScreenOpen()) << bad;
    ASSERT_EQ(toasts().size(), shown + 1) << bad;
    EXPECT_EQ(toasts().back(), PhotoImport::kNotAPictureMessage) << bad;
  }
  EXPECT_FALSE(photos().isBackground) << "every import start sets the target anew";
  pick(false, pictureFile("again.png", 30, 20));
  EXPECT_TRUE(cropScreenOpen());

  // A cancelled pick closes it; a cancelled crop releases the photo from both views.
  pick(true, std::nullopt);
  EXPECT_FALSE(editor->cropScreen->activeSelf());
  EXPECT_FALSE(editor->cropScreenBG->activeSelf());
  EXPECT_TRUE(photos().isBackground) << "a cancelled import leaves the target as it was set";
  cropping().cancelCrop();
  EXPECT_FALSE(editor->imageToZoom->texture());
  EXPECT_FALSE(editor->imageToZoomRect->texture());
}

// A camera photo larger than the canvas can show is scaled down on load, its aspect kept, rather than refused.
TEST_F(PhotoImportTest, AHugePhotoIsScaledDownToTheCanvasOnLoad) {
  pick(false, pictureFile("huge.png", 4000, 2000));
  ASSERT_TRUE(editor->imageToZoom->texture());
  EXPECT_EQ(editor->imageToZoom->texture()->width(), PhotoImport::kCanvasLongSide);
  EXPECT_EQ(editor->imageToZoom->texture()->height(), PhotoImport::kCanvasLongSide / 2);
  EXPECT_TRUE(cropScreenOpen());
}

TEST_F(PhotoImportTest, APickerAlreadyOpenOrMissingIsNoNewRequest) {
  photos().clickOnImgBtn(false);  // nothing queued: the scripted picker cannot open, as on a desktop without one
  EXPECT_EQ(toasts(), std::vector<std::string>{PhotoImport::kNoPickerMessage});
  gallery().queuePick(pictureFile("a.png", 10, 10));
  photos().clickOnImgBtn(false);
  ASSERT_TRUE(gallery().isPickerOpen());
  const std::size_t opened = gallery().pickers().size();
  photos().clickOnImgBtn(true);  // ignored: one is open
  EXPECT_EQ(gallery().pickers().size(), opened);
  EXPECT_TRUE(photos().isBackground) << "the target is remembered before the open picker is noticed";
}

// A file dropped on the window: a picture opens the crop screen for a new layer; another file only gets a toast.
TEST_F(PhotoImportTest, ADroppedPictureIsALayerPhotoAndAnotherFileAToast) {
  const std::string text = tempRoot + "/notes.txt";
  writeWholeFile(text, asBytes("not a picture"));
  photos().importDroppedFile(text);
  EXPECT_FALSE(cropScreenOpen());
  EXPECT_EQ(toasts(), std::vector<std::string>{PhotoImport::kNotAPictureMessage});

  photos().isBackground = true;
  photos().importDroppedFile(pictureFile("dropped.png", 80, 40));
  EXPECT_TRUE(cropScreenOpen());
  EXPECT_FALSE(photos().isBackground);
  ASSERT_TRUE(editor->imageToZoom->texture());
  EXPECT_EQ(editor->imageToZoom->texture()->width(), 80);
}

TEST_F(PhotoImportTest, TheCropBecomesTheBackgroundOrANewLayerOnTop) {
  Node& text = addText("Anna");
  Ref<objectEdit> selected = editor->selectedObjectEdit;
  editor->bgParent->setColor(Color::fromBytes(0, 0, 255, 128));

  photos().isBackground = true;
  photos().setImageTexture(pictureFile("crop1.png", 40, 20));
  ASSERT_TRUE(editor->bgParent->texture());
  EXPECT_EQ(editor->bgParent->texture()->width(), 40);
  EXPECT_EQ(editor->bgParent->color(), Color::white());
  EXPECT_FALSE(photos().isBackground) << "cleared once placed as the background";
  EXPECT_EQ(layers(), std::vector<Node*>{&text});

  photos().setTransform(20, 40);  // the crop screen is open while a crop is made
  photos().setImageTexture(pictureFile("crop2.png", 30, 60));
  EXPECT_FALSE(editor->cropScreen->activeSelf());
  ASSERT_EQ(layers().size(), 2u);
  Node& photo = *layers().back();
  EXPECT_EQ(photo.name(), "img");
  EXPECT_EQ(edit(photo).rawImg->texture()->height(), 60);
  ASSERT_EQ(layerList().childCount(), 2);
  Node& row = layerList().child(0);  // the new top layer's row is the top row
  EXPECT_EQ(row.name(), "img_Element");
  EXPECT_EQ(row.getComponent<TextElementLayer>()->img->texture(), edit(photo).rawImg->texture());
  EXPECT_EQ(editor->selectedObjectEdit, selected) << "the photo layer is not selected";
  EXPECT_EQ(photos().index, 1);
  EXPECT_EQ(editor->bgParent->texture()->width(), 40) << "the background stays";
}

// The capture itself (only the shape's overlay hidden, the crop file in "/.Cropping", nothing in the album) runs in
// the executable's scenario test, which has a renderer.
TEST_F(PhotoImportTest, TheCropShapeChoosesItsMarkersAndTheCropScreenItsCamera) {
  const auto markerScreenPoints = [&](bool square) {
    cropping().setCropRect(square);
    return cropping().getRect();
  };
  editor->cropScreen->setActive(true);
  const gfx::PixelRect free = markerScreenPoints(false);
  const gfx::PixelRect square = markerScreenPoints(true);
  EXPECT_EQ(square.width, square.height) << "the square frame";
  EXPECT_GT(free.height, free.width) << "the free frame is the taller one";
  EXPECT_EQ(cropping().width, static_cast<float>(square.width));
  EXPECT_TRUE(cropping().isRect);
  EXPECT_TRUE(cropping().camera->node().activeSelf()) << "showing the crop screen switches its camera on";

  cropping().SquareCropImg->setActive(false);  // as a capture leaves it
  editor->cropScreen->setActive(false);
  EXPECT_TRUE(cropping().SquareCropImg->activeSelf()) << "hiding the crop screen shows both overlays again";
}

// The pinch on its own small scene, frame by frame: a real App feeds the touches.
class PanZoomTest : public ::testing::Test {
 protected:
  PanZoomTest() {
    registerViewComponents(app.registry());
    registerControlComponents(app.registry());
    app.registry().registerComponent<PanZoom>("PanZoom");
    ScreenLoader(app.scene(), std::filesystem::temp_directory_path())
        .loadText(R"(<screen><node name="Frame" sizeDelta="600,600">
                       <ImageView color="#FFFFFFFF" raycastTarget="true"/>
                       <ScrollView content="Photo"/>
                       <PanZoom imageToZoom="Photo" refrenceImg="."/>
                       <node name="Photo" sizeDelta="600,400"><ImageView/></node>
                     </node></screen>)",
                  app.root(), "pan.xml");
    app.step();
  }
  Node& photo() { return *app.scene().find("/Frame/Photo"); }
  bool scrolling() { return app.scene().find("/Frame")->getComponent<ScrollView>()->enabled(); }
  float scale() { return photo().localScale().x; }
  // Two fingers go down 100 pixels apart around the frame's centre and spread to `spread` pixels apart.
  void pinchTo(float spread) {
    const Vec2 c = app.scene().find("/Frame")->worldPosition();
    app.input().pointerDown(1, c - Vec2{50, 0});
    app.input().pointerDown(2, c + Vec2{50, 0});
    app.step();
    app.input().pointerMove(1, c - Vec2{spread / 2, 0});
    app.input().pointerMove(2, c + Vec2{spread / 2, 0});
    app.step();
  }
  void lift() {
    const Vec2 c = app.scene().find("/Frame")->worldPosition();
    app.input().pointerUp(1, c);
    app.step();
    app.input().pointerUp(2, c);
    app.step();
  }
  App app;
};

TEST_F(PanZoomTest, AShrinkingPinchSpringsBackWhenAFingerLiftsAnEnlargingOneStays) {
  pinchTo(50);
  EXPECT_FLOAT_EQ(scale(), 0.5f);
  EXPECT_FALSE(scrolling()) << "no panning during a pinch";
  lift();
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_TRUE(scrolling());

  pinchTo(300);
  EXPECT_FLOAT_EQ(scale(), 3.0f);
  lift();
  EXPECT_FLOAT_EQ(scale(), 3.0f) << "no upper limit";
  pinchTo(150);  // from 3: 100 -> 150 apart
  EXPECT_FLOAT_EQ(scale(), 4.5f);
  lift();
}

TEST_F(PanZoomTest, CancelledTouchesLeaveTheScrollViewOffUntilAPinchEndsWithALiftedFinger) {
  pinchTo(50);
  app.input().pointerCancel(1);
  app.input().pointerCancel(2);
  app.step();
  app.step();
  EXPECT_FALSE(scrolling());
  EXPECT_FLOAT_EQ(scale(), 0.5f) << "a cancelled pinch does not spring back";
  pinchTo(100);
  lift();
  EXPECT_TRUE(scrolling());
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

}  // namespace
}  // namespace letrova::test
