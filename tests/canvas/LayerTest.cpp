// Text and image layers, their rows, the text input popup, background and frame, and the crop screen's layout.

#include <gtest/gtest.h>

#include <functional>

#include "canvas/TextElementLayer.h"
#include "canvas/TextTags.h"
#include "gestures/EditorKeys.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/gfx/Texture.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

using LayerTest = EditorScene;

// Expects a child of the layer list; a node without this component would be dereferenced as null.
TextElementLayer& rowOf(const Node& row) { return *row.getComponent<TextElementLayer>(); }

gfx::TexturePtr picture(int width, int height) { return gfx::Texture::create(width, height); }

TEST_F(LayerTest, DocumentTextMakesASelectedLayerNamedWithoutTags) {
  const std::string tagged = "<color=#FF0000FF>A</color><color=#FFFFFFFF>b</color>";
  // Opened beforehand so that the check for no open panels shows that making a layer closes them.
  editor->FontColorPopup->setActive(true);
  Node& layer = addText(tagged);

  ASSERT_EQ(layers(), std::vector<Node*>{&layer});
  // The tags are removed for the name alone; the views and the row keep the tagged string.
  EXPECT_EQ(layer.name(), "Ab");
  for (const Ref<TextView>& v : edit(layer).editText) EXPECT_EQ(v->text(), tagged);
  for (const Ref<TextView>& v : edit(layer).editTextForMask) EXPECT_EQ(v->text(), tagged);

  ASSERT_EQ(layerList().childCount(), 1);
  Node& row = layerList().child(0);
  EXPECT_EQ(row.name(), "Ab_Element");
  EXPECT_EQ(rowOf(row).editText->text(), tagged);  // the row shows the tagged string
  EXPECT_TRUE(rowOf(row).editText->node().activeSelf());
  EXPECT_FALSE(rowOf(row).img->node().activeSelf());
  EXPECT_EQ(rowOf(row).targetObject, &layer);
  EXPECT_EQ(edit(layer).targetScrolObct, &row);
  EXPECT_EQ(edit(layer).canvas.get(), editor->CaptureObject->getComponent<UiRoot>());

  // Creating a text layer selects it: handles shown, panels closed, tool bar up.
  EXPECT_EQ(editor->selectedObjectEdit, &edit(layer));
  // The controller holds its own lists of the selected layer's views. They must follow the
  // selection, or a styling operation would change the previous layer.
  EXPECT_EQ(editor->selectedText, edit(layer).editText);
  EXPECT_EQ(editor->maskSelectedText, edit(layer).editTextForMask);
  EXPECT_EQ(editor->shadowMasks, edit(layer).shadowMasks);
  EXPECT_EQ(handleAlpha(layer), 1.0f);
  EXPECT_TRUE(openPanels().empty());
  EXPECT_TRUE(editor->bottomButtons->activeSelf());
}

TEST_F(LayerTest, TwoLayersWithTheSameTextKeepTheirOwnRows) {
  Node& first = addText("Anna");
  Node& second = addText("Anna");
  ASSERT_EQ(layers(), (std::vector<Node*>{&first, &second}));
  EXPECT_EQ(first.name(), second.name());
  ASSERT_EQ(layerList().childCount(), 2);
  // The rows run from the top layer down.
  Node& row0 = layerList().child(1);
  Node& row1 = layerList().child(0);
  EXPECT_EQ(row0.name(), "Anna_Element");
  EXPECT_EQ(row1.name(), "Anna_Element");
  EXPECT_EQ(rowOf(row0).targetObject, &first);
  EXPECT_EQ(rowOf(row1).targetObject, &second);
  EXPECT_EQ(edit(first).targetScrolObct, &row0);
  EXPECT_EQ(edit(second).targetScrolObct, &row1);
  // Each layer has its own views: editing one leaves the other.
  view(second, 0).setText("Ben");
  EXPECT_EQ(view(first, 0).text(), "Anna");
  // Only the newer one shows its handles.
  EXPECT_EQ(handleAlpha(first), 0.0f);
  EXPECT_EQ(handleAlpha(second), 1.0f);
}

TEST_F(LayerTest, PopupInCreateModeMakesALayerNamedAsTyped) {
  // Set so that the check after confirming can show that making a layer switches the list toggle
  // off.
  editor->layerToggle->setIsOn(true);
  layerOps().setPopup();
  EXPECT_TRUE(editor->editPopup->activeSelf());
  editor->inputTxt->setText("Mia <3>");
  // No edit was started, so confirming creates a layer. After the edit handle has been used, the
  // same call rewrites the selected one.
  layerOps().editTextOkBtnClick();

  ASSERT_EQ(layers().size(), 1u);
  Node& layer = *layers()[0];
  EXPECT_EQ(layer.name(), "Mia <3>");  // typed text names the layer as it stands
  EXPECT_EQ(layerList().child(0).name(), "Mia <3>_Element");
  EXPECT_EQ(view(layer, 0).text(), "Mia <3>");
  EXPECT_EQ(editor->inputTxt->text(), "");
  EXPECT_FALSE(editor->editPopup->activeSelf());
  EXPECT_FALSE(editor->layerToggle->isOn());
  EXPECT_EQ(editor->selectedObjectEdit, &edit(layer));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(LayerTest, ConfirmingNoTextAsksForANameAndMakesNothing) {
  typeAndConfirm("");
  EXPECT_TRUE(layers().empty());
  EXPECT_EQ(layerList().childCount(), 0);
  // The field is checked before anything is made: the user gets a message, no layer or row
  // appears, and the popup still closes.
  EXPECT_EQ(toasts(), std::vector<std::string>{"Please Enter Name First."});
  EXPECT_FALSE(editor->editPopup->activeSelf());
}

TEST_F(LayerTest, PopupInEditModeRewritesTheSelectedLayerOnly) {
  Node& other = addText("Other");
  Node& layer = addText("<color=#FF0000FF>O</color><color=#00FF00FF>ld</color>");
  edit(layer).editTextForMask[3]->setText("Old");  // the last mask copy is what the field shows

  editor->layerToggle->setIsOn(true);
  edit(layer).editTextBtn();  // the layer's edit handle
  EXPECT_FALSE(editor->layerToggle->isOn());
  EXPECT_TRUE(layerOps().isEdit);
  EXPECT_TRUE(editor->editPopup->activeSelf());
  EXPECT_EQ(editor->inputTxt->text(), "Old");

  // The new text keeps the look: the letters' own colours, in order, repeated from the first.
  editor->inputTxt->setText("Newer");
  layerOps().editTextOkBtnClick();
  for (const Ref<TextView>& v : edit(layer).editText)
    EXPECT_EQ(v->text(),
              "<color=#FF0000FF>N</color><color=#00FF00FF>e</color><color=#00FF00FF>w</color>"
              "<color=#FF0000FF>e</color><color=#00FF00FF>r</color>");
  for (const Ref<TextView>& v : edit(layer).editTextForMask) EXPECT_EQ(stripHtmlTags(v->text()), "Newer");
  EXPECT_EQ(edit(layer).editTextForMask[3]->text(), "Newer") << "a plain copy stays plain";
  EXPECT_EQ(view(other, 0).text(), "Other");
  EXPECT_EQ(layers().size(), 2u);
  EXPECT_FALSE(layerOps().isEdit);
  EXPECT_EQ(editor->inputTxt->text(), "");
  EXPECT_FALSE(editor->editPopup->activeSelf());

  // An empty confirm in edit mode empties the views instead of asking for a name.
  edit(layer).rotateButton();  // a tap on the rotate handle opens the popup too
  editor->inputTxt->setText("");
  layerOps().editTextOkBtnClick();
  EXPECT_EQ(view(layer, 0).text(), "");
  EXPECT_TRUE(toasts().empty());
}

// Cancel and Escape end an edit: nothing changes, the typed text is gone, and the next confirm adds a layer.
TEST_F(LayerTest, CancellingThePopupDiscardsTheEditAndTheNextConfirmAddsALayer) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Cancel", [this] { layerOps().editTextCancelBtnClick(); }},
      {"Escape", [this] { ASSERT_TRUE(at("/EditingScreen").getComponent<EditorKeys>()->closeTopmost()); }},
  };
  for (const auto& [name, cancel] : ways) {
    SCOPED_TRACE(name);
    for (Node* layer : layers()) edit(*layer).closeBtn();
    endFrame();
    Node& anna = addText("Anna");
    edit(anna).editTextBtn();
    editor->inputTxt->setText("Delete me");
    cancel();
    EXPECT_FALSE(editor->editPopup->activeSelf());
    EXPECT_FALSE(layerOps().isEdit);
    EXPECT_EQ(view(anna, 0).text(), "Anna");

    layerOps().setPopup();
    EXPECT_EQ(editor->inputTxt->text(), "") << "the cancelled text does not come back";
    editor->inputTxt->setText("Bob");
    layerOps().editTextOkBtnClick();
    ASSERT_EQ(layers().size(), 2u);
    EXPECT_EQ(view(*layers()[0], 0).text(), "Anna");
    EXPECT_EQ(view(*layers()[1], 0).text(), "Bob");
  }
}

TEST_F(LayerTest, ClosingTheSelectedLayerRemovesItAndItsRowAndLeavesNoSelection) {
  Node& kept = addText("Kept");
  Node& closed = addText("Closed");
  // These references turn null when their node is destroyed, so they can be tested after the frame
  // ends, when the plain reference closed may no longer be used.
  const NodeRef closedRef = &closed;
  const NodeRef closedRow = edit(closed).targetScrolObct;
  edit(closed).closeBtn();
  EXPECT_FALSE(editor->bottomButtons->activeSelf());
  // Read before the frame ends, while the closed layer still exists: removal is requested at once
  // but carried out later.
  EXPECT_EQ(handleAlpha(closed), 0.0f);
  endFrame();

  EXPECT_EQ(closedRef, nullptr);
  EXPECT_EQ(closedRow, nullptr);
  EXPECT_EQ(layers(), std::vector<Node*>{&kept});
  ASSERT_EQ(layerList().childCount(), 1);
  EXPECT_EQ(layerList().child(0).name(), "Kept_Element");
  EXPECT_EQ(editor->selectedObjectEdit, nullptr);
  // The list keeps its entries and they become null, so code that walks selectedText has to test
  // each one.
  for (const Ref<TextView>& v : editor->selectedText) EXPECT_EQ(v, nullptr);

  // The styling operations find nothing to change; the kept layer is untouched.
  colors().changeFontColor(Color{0, 0, 1, 1});
  colors().changeFontColorGradient(nullptr, "Horizontal", "FF0000", "00FF00", "", "");
  colors().resetSeperateTextColor({Color{1, 0, 0, 1}});
  EXPECT_EQ(view(kept, 0).text(), "Kept");
  // The layer still has its starting colour. Closing a layer does not move the selection to a
  // neighbour, so the blue and the gradient reach nothing.
  EXPECT_EQ(view(kept, 0).color(), Color::fromBytes(0xD8, 0x1B, 0x60));
}

TEST_F(LayerTest, PicturesBecomeTheFrameOrAnUnselectedImageLayer) {
  Node& text = addText("Name");
  const gfx::TexturePtr first = picture(4, 4), second = picture(8, 8), sticker = picture(3, 2);
  editor->cropScreen->setActive(true);
  editor->cropScreenBG->setActive(true);

  layerOps().setFrameImageFromTexture(first, true, 5, 5, 10, 10, 0);
  layerOps().setFrameImageFromTexture(second, true, 0, 0, 200, 200, 0);
  EXPECT_EQ(editor->frameImg->texture(), second);
  EXPECT_EQ(editor->frameImg->color().a, 1.0f);
  EXPECT_FALSE(editor->cropScreen->activeSelf());
  EXPECT_FALSE(editor->cropScreenBG->activeSelf());
  EXPECT_EQ(layers().size(), 1u);  // a full-screen frame is no layer

  layerOps().setFrameImageFromTexture(sticker, false, 30, -40, 90, 150, 2);
  ASSERT_EQ(layers().size(), 2u);
  Node& image = *layers()[1];
  EXPECT_EQ(image.name(), "Frame");
  EXPECT_EQ(image.anchoredPosition(), (Vec2{30, -40}));
  EXPECT_EQ(image.size(), (Vec2{150, 90}));
  EXPECT_EQ(image.localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(edit(image).rawImg->texture(), sticker);
  Node& row = layerList().child(0);  // the new top layer's row is the top row
  EXPECT_EQ(row.name(), "Frame_Element");
  EXPECT_TRUE(rowOf(row).img->node().activeSelf());
  EXPECT_FALSE(rowOf(row).editText->node().activeSelf());
  EXPECT_EQ(rowOf(row).img->texture(), sticker);
  // The image layer is not selected: the text layer keeps the selection and its handles.
  EXPECT_EQ(editor->selectedObjectEdit, &edit(text));
  EXPECT_EQ(handleAlpha(text), 1.0f);
  EXPECT_EQ(handleAlpha(image), 0.0f);
}

TEST_F(LayerTest, NoneHidesTheBackgroundAndAColourShowsItAgain) {
  const gfx::TexturePtr bg = picture(2, 2);
  layerOps().setBG(bg, Color::white());
  EXPECT_EQ(editor->bgParent->texture(), bg);

  // The view is named by its path. Hiding sets its alpha to 0 and leaves the texture in place.
  layerOps().noneButtonClickAt("/EditingScreen/CaptureObject/bgParent");
  EXPECT_EQ(editor->bgParent->color(), (Color{1, 1, 1, 0}));
  EXPECT_EQ(editor->bgParent->texture(), bg);  // the picture stays

  const Color halfRed = Color::fromBytes(255, 0, 0, 128);
  // Passing no picture clears the old one, so the colour is not multiplied over it, and the
  // colour's own alpha of 128 makes the background visible again.
  layerOps().setBG(nullptr, halfRed);
  EXPECT_EQ(editor->bgParent->color(), halfRed);
  EXPECT_EQ(editor->bgParent->texture(), nullptr);
}

}  // namespace
}  // namespace letrova::test
