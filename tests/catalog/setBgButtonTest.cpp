// The catalog item button on the real editor screens: what a tap does for each role and for two roles at once,
// per-letter colour swatches, sticker category tabs and the file-name check on late pictures.

#include "catalog/setBgButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/controls/Toggle.h"
#include "platform/gfx/Texture.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "tests/canvas/EditorScene.h"

namespace letrova::test {
namespace {

// The tint of the Picture view in the markup below (#FF0000), so a colour equal to kRed must have
// come from the button.
const Color kRed{1, 0, 0, 1};

// Builds catalog buttons from screen markup inside the editor scene, so that a simulated tap
// changes the real background, frame and layers held by the base class. Tests vary the role
// attributes, give the button a picture with show(), call the tap handler directly and then
// inspect the editor.
class setBgButtonTest : public EditorScene {
 protected:
  // A button with the given attributes on /Buttons/NAME, its picture in Picture, one swatch prototype, and a
  // gradient effect on Gradient.
  setBgButton& button(const std::string& name, const std::string& attributes) {
    // The image, colorImg and gradientEffect attributes name child nodes of the same button.
    // Swatch starts inactive because it serves only as a pattern for copies. The name and
    // attributes are pasted in unescaped, so they must be valid XML as given.
    const std::string xml = R"(<screen><node name=")" + name + R"(">
      <setBgButton image="Picture" colorImg="Swatch" gradientEffect="Gradient" )" +
                            attributes + R"(/>
      <node name="Picture"><ImageView color="#FF0000"/></node>
      <node name="Swatch" active="false"><ImageView/></node>
      <node name="Gradient"><TextView/><GradientEffect direction="Vertical" color1="#112233" color2="#445566"/></node>
    </node></screen>)";
    ScreenLoader(scene, std::filesystem::path(LETROVA_SOURCE_DIR) / "screens").loadText(xml, buttons(), "b.xml");
    // The new button is looked up by name, so each button within one test needs its own name.
    return *buttons().find(name)->getComponent<setBgButton>();
  }
  Node& buttons() {
    // The first call creates the parent node and later calls reuse it, so several buttons can
    // stand side by side in one scene.
    if (Node* n = scene.root().find("Buttons")) return *n;
    return scene.root().createChild("Buttons");
  }
  static gfx::TexturePtr picture(const std::string& name) { return gfx::Texture::create(4, 4, name); }
  // Sets the texture straight on the button's image view, bypassing the download and the file-name
  // check of setImageTexture().
  static void show(setBgButton& b, gfx::TexturePtr texture) { b.image->setTexture(std::move(texture)); }
  std::size_t imageLayers() const {
    std::size_t n = 0;
    // The comparison counts as 1 or 0, so this adds up the layers whose node is named Frame.
    for (Node* layer : layers()) n += layer->name() == "Frame";
    return n;
  }
};

TEST_F(setBgButtonTest, EachRoleAppliesItsItem) {
  // Background with a picture: the picture on white.
  setBgButton& bg = button("Bg", R"(isBg="true")");
  const auto sea = picture("sea.png");
  show(bg, sea);
  // Calls the tap handler itself, so no pointer event or layout is involved.
  bg.isTamplateDataClick();
  EXPECT_EQ(editor->bgParent->texture(), sea);
  // White replaces the red tint of the button's own view, so the picture shows in its own colours.
  EXPECT_EQ(editor->bgParent->color(), Color::white());

  // Sticker: a new image layer of 200 x 200 at the middle with the picture.
  setBgButton& sticker = button("Sticker", R"(isSticker="true")");
  const auto star = picture("star.png");
  show(sticker, star);
  sticker.isTamplateDataClick();
  ASSERT_EQ(imageLayers(), 1u);
  // The newest layer is taken from the back of the list.
  Node& layer = *layers().back();
  EXPECT_EQ(layer.size(), (Vec2{200, 200}));
  EXPECT_EQ(layer.anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(edit(layer).rawImg->texture(), star);

  // Frame: the full-screen frame, no new layer.
  setBgButton& frame = button("Frame", R"(isFrame="true")");
  const auto lace = picture("lace.png");
  show(frame, lace);
  frame.isTamplateDataClick();
  EXPECT_EQ(editor->frameImg->texture(), lace);
  EXPECT_EQ(editor->frameImg->color().a, 1.0f);
  // The one layer is the sticker added above, so the frame tap has added none.
  EXPECT_EQ(imageLayers(), 1u);
}

TEST_F(setBgButtonTest, ABackgroundButtonWithoutAPictureSetsItsTint) {
  setBgButton& bg = button("Bg", R"(isBg="true")");
  // The background starts with a texture so that the null check below proves the tap removed it.
  editor->bgParent->setTexture(picture("old.png"));
  // show() was not called, so the button has only its red tint to offer.
  bg.isTamplateDataClick();
  EXPECT_EQ(editor->bgParent->texture(), nullptr);
  EXPECT_EQ(editor->bgParent->color(), kRed);
}

TEST_F(setBgButtonTest, ColourRolesRecolourTheSelectedText) {
  // The colour roles act on the selected text and no test step selects it, so this relies on
  // addText() leaving the new text selected.
  Node& text = addText("ABC");
  button("Solid", R"(isFontColor="true")").isTamplateDataClick();
  EXPECT_EQ(view(text, 0).color(), kRed);

  button("Gradient", R"(isFontGradientColor="true")").isTamplateDataClick();
  // The effect is looked up on the text's own view. Its values must match the Gradient node of the
  // button's markup: Vertical, #112233 to #445566.
  const GradientEffect* g = view(text, 0).node().getComponent<GradientEffect>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->directionName(), "Vertical");
  EXPECT_EQ(g->color1(), *Color::parse("#112233"));
  EXPECT_EQ(g->color2(), *Color::parse("#445566"));

  setBgButton& letters = button("Letters", R"(isSeperateFontColor="true")");
  letters.setColors("#FF0000,#0000FF");
  letters.isTamplateDataClick();
  // Two colours over three letters repeat in turn: A takes colour 0, B colour 1 and C colour 0
  // again. The tags carry an added FF for full alpha.
  EXPECT_EQ(view(text, 0).text(), "<color=#FF0000FF>A</color><color=#0000FFFF>B</color><color=#FF0000FF>C</color>");
}

TEST_F(setBgButtonTest, ThePatternRoleFillsTheSelectedTextsLetters) {
  Node& text = addText("Zoe");
  setBgButton& pattern = button("Pattern", R"(isPatternButton="true")");
  const auto dots = picture("dots.png");
  show(pattern, dots);
  pattern.isTamplateDataClick();
  // Every fill of the text must be switched on and show the button's picture.
  for (const Ref<ImageView>& fill : edit(text).maskingImg) {
    EXPECT_TRUE(fill->node().activeSelf());
    EXPECT_EQ(fill->texture(), dots);
  }
}

TEST_F(setBgButtonTest, TwoRolesActInTheTableOrder) {
  // One tap performs both roles, with the same texture going to the background and to the frame.
  setBgButton& both = button("Both", R"(isBg="true" isFrame="true")");
  const auto p = picture("both.png");
  show(both, p);
  both.isTamplateDataClick();
  EXPECT_EQ(editor->bgParent->texture(), p);
  EXPECT_EQ(editor->frameImg->texture(), p);
  // The frame role comes first for the cache folder.
  both.setBGImageData("", "");
  EXPECT_EQ(both.folderLocation, "/FRAME_IMAGES/");
}

TEST_F(setBgButtonTest, TheCacheFolderFollowsTheFirstRole) {
  struct Case {
    const char* roles;
    const char* folder;
  };
  // Where two roles are set, the order of the roles decides and not the order of the attributes:
  // isTamplateData is written first in the fourth row, yet the pattern folder wins. A colour role
  // has no pictures to cache, so its folder is empty.
  const Case cases[] = {
      {R"(isBg="true")", "/BG_IMAGES/"},
      {R"(isSticker="true" isPatternButton="true")", "/STICKER_IMAGES_CONTENT/"},
      {R"(isPatternButton="true")", "/PATTERN_IMAGES/"},
      {R"(isTamplateData="true" isPatternButton="true")", "/PATTERN_IMAGES/"},
      {R"(isTamplateData="true")", "/TAMPLATE_IMAGES/"},
      {R"(isFontColor="true")", ""},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roles);
    // The counter yields B0, B1 and so on, keeping the lookup by name unambiguous.
    setBgButton& b = button("B" + std::to_string(i++), c.roles);
    b.setBGImageData("", "");
    EXPECT_EQ(b.folderLocation, c.folder);
  }
}

TEST_F(setBgButtonTest, PerLetterButtonsMakeOneSwatchPerColour) {
  setBgButton& letters = button("Letters", R"(isSeperateFontColor="true")");
  // Mixes hex values with a colour name, so both notations are parsed: blue becomes (0, 0, 1, 1).
  letters.setColors("#E53935,#FDD835,blue,#1E88E5");
  const Color expected[] = {*Color::parse("#E53935"), *Color::parse("#FDD835"), Color{0, 0, 1, 1},
                            *Color::parse("#1E88E5")};
  ASSERT_EQ(letters.seperateColor.size(), 4u);
  std::vector<Node*> swatches;
  for (Node* child : letters.node().children()) {
    // The prototype shares the name Swatch but is inactive, so the active check leaves only the
    // copies.
    if (child->name() == "Swatch" && child->activeSelf()) swatches.push_back(child);
  }
  ASSERT_EQ(swatches.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(letters.seperateColor[i], expected[i]) << i;
    EXPECT_EQ(swatches[i]->getComponent<ImageView>()->color(), expected[i]) << i;
  }
  EXPECT_EQ(letters.c, expected[3]);
}

TEST_F(setBgButtonTest, OtherButtonsOnlyEmptyTheirColourList) {
  setBgButton& plain = button("Plain", R"(isFontColor="true")");
  // Filled beforehand so that an empty list afterwards proves the call cleared it.
  plain.seperateColor = {kRed};
  plain.setColors("#E53935,#FDD835");
  EXPECT_TRUE(plain.seperateColor.empty());
  // The three children are Picture, Swatch and Gradient from the markup.
  EXPECT_EQ(plain.node().children().size(), 3u) << "no swatch was added";
}

TEST_F(setBgButtonTest, AStickerTabShowsItsNameInUpperCaseAndFollowsItsToggle) {
  setBgButton& tab = button("love hearts", "");
  Toggle& toggle = tab.node().addComponent<Toggle>();
  // The markup has no toggle or title, so both are added and wired by hand before the tab receives
  // its data.
  tab.theToggle = &toggle;
  Node& list = scene.root().createChild("love hearts_ContentScroll");
  Node& title = tab.node().createChild("Title");
  tab.catName = &title.addComponent<TextView>();
  // Hands the tab the list it has to show and hide, so this must come before the toggle handler is
  // called.
  tab.setStickerCatImageData("love hearts", list);
  EXPECT_EQ(tab.catName->text(), "LOVE HEARTS");
  // Off is tried first, so the list being active at the end shows that the handler turned it back
  // on.
  toggle.setIsOn(false);
  tab.onChangeToggleValue();
  EXPECT_FALSE(list.activeSelf());
  toggle.setIsOn(true);
  tab.onChangeToggleValue();
  EXPECT_TRUE(list.activeSelf());
}

TEST_F(setBgButtonTest, ALatePictureForAnotherFileIsDropped) {
  setBgButton& b = button("Sticker", R"(isSticker="true")");
  // As setBGImageData leaves it after a recycled row got its new address (without asking the cache here).
  b.urlPath = "http://h/images/new.png";
  const auto late = picture("old.png");
  // The given file name is compared with the last part of urlPath: old.png does not match new.png,
  // so the view stays without a texture. The second call matches and is shown.
  b.setImageTexture(late, "old.png");
  EXPECT_EQ(b.image->texture(), nullptr);
  const auto current = picture("new.png");
  b.setImageTexture(current, "new.png");
  EXPECT_EQ(b.image->texture(), current);
}

}  // namespace
}  // namespace letrova::test
