// The views through the registry: the screen description sets their fields by name from text, the driver dumps
// them, and names of textures and fonts go through the resolvers.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gfx/Texture.h"
#include "platform/scene/SceneError.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewAssets.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova {
namespace {

using test::ViewTestScene;

// One node and a registry whose texture resolver knows a single name, dot.png. It answers null for
// others, which the test of unknown names depends on.
class ViewFieldsTest : public ::testing::Test {
 protected:
  ViewFieldsTest() : node(ViewTestScene::place(s.root(), "item", {0, 0, 100, 50})) {
    dot = gfx::Texture::create(2, 2, "dot.png");
    // The lambda reads dot through this at the time of the call, so it must not be called once the
    // fixture is gone.
    ViewAssets::setTextureResolver(s.registry,
                                   [this](std::string_view name) { return name == "dot.png" ? dot : nullptr; });
  }

  // Creates the component by its registered name instead of its C++ type, so these tests also
  // depend on each view being registered under the name they use.
  Component& add(const char* type) { return s.registry.addComponent(node, type); }
  void set(Component& c, const char* field, const char* text) { s.registry.setField(c, field, text); }

  ViewTestScene s;
  Node& node;
  gfx::TexturePtr dot;
};

TEST_F(ViewFieldsTest, EveryViewIsFilledFromTextAndDumpedByName) {
  // add returns the base type and the cast is not checked at run time, so the class here must
  // match the name in the string.
  auto& image = static_cast<ImageView&>(add("ImageView"));
  set(image, "texture", "dot.png");
  set(image, "color", "#FF000080");
  set(image, "fillAmount", "0.25");
  set(image, "preserveAspect", "true");
  set(image, "raycastTarget", "false");
  EXPECT_EQ(image.texture(), dot);
  EXPECT_EQ(image.color(), Color::fromBytes(255, 0, 0, 128));
  EXPECT_EQ(image.fillAmount(), 0.25f);
  EXPECT_TRUE(image.preserveAspect());
  EXPECT_FALSE(image.raycastTarget());
  // The dump holds text in place of objects: the texture appears under its name and the colour in
  // its hex form.
  const Json dumped = s.registry.fieldsJson(image);
  EXPECT_EQ(dumped["texture"], "dot.png");
  EXPECT_EQ(dumped["color"], Color::fromBytes(255, 0, 0, 128).toHex());
  set(image, "texture", "");
  EXPECT_EQ(image.texture(), nullptr);
  // Without a texture the dump holds a JSON null, not a name.
  EXPECT_TRUE(s.registry.fieldsJson(image)["texture"].is_null());

  auto& text = static_cast<TextView&>(add("TextView"));
  set(text, "text", "<color=#00FF00FF>Hi</color>");
  set(text, "font", "DejaVuSans.ttf");
  set(text, "fontSize", "40");
  set(text, "fontStyle", "3");
  set(text, "alignment", "MiddleRight");
  set(text, "lineSpacing", "1.25");
  set(text, "richText", "false");
  // The tags are part of the stored text; setting the field does not strip them.
  EXPECT_EQ(text.text(), "<color=#00FF00FF>Hi</color>");
  ASSERT_NE(text.font(), nullptr);
  EXPECT_EQ(text.font()->name(), "DejaVuSans.ttf");
  EXPECT_EQ(text.fontSize(), 40);
  EXPECT_EQ(text.fontStyle(), 3);
  EXPECT_EQ(text.alignment(), gfx::TextAlignment::MiddleRight);
  EXPECT_EQ(text.lineSpacing(), 1.25f);
  EXPECT_FALSE(text.richText());
  // The way back from value to text: an enum and a font both give the name they were set with.
  EXPECT_EQ(s.registry.fieldText(text, "alignment"), "MiddleRight");
  EXPECT_EQ(s.registry.fieldText(text, "font"), "DejaVuSans.ttf");

  auto& gradient = static_cast<GradientEffect&>(add("GradientEffect"));
  set(gradient, "direction", "Diagonal");
  set(gradient, "color3", "#0000FF");
  EXPECT_EQ(gradient.direction(), gfx::GradientDirection::Diagonal);
  EXPECT_EQ(gradient.color3(), (Color{0, 0, 1, 1}));
  // A field that was not set keeps its default, here white, which leaves colours as they are when
  // multiplied.
  EXPECT_EQ(gradient.color1(), Color::white());
  EXPECT_EQ(s.registry.fieldsJson(gradient)["direction"], "Diagonal");

  auto& shadow = static_cast<DropShadowEffect&>(add("DropShadowEffect"));
  set(shadow, "color", "#00000040");
  set(shadow, "offset", "3,-4");
  EXPECT_EQ(shadow.offset(), (Vec2{3, -4}));
  // The last two digits of #00000040 are the alpha: 0x40 = 64, stored as a fraction of 255.
  EXPECT_EQ(shadow.shadow().color.a, 64.0f / 255.0f);
  EXPECT_TRUE(shadow.shadow().enabled);
  shadow.setEnabled(false);
  // The shadow settings carry the component's own enabled state, so disabling the component also
  // turns off the shadow they describe.
  EXPECT_FALSE(shadow.shadow().enabled);

  auto& group = static_cast<CanvasGroup&>(add("CanvasGroup"));
  set(group, "alpha", "0.5");
  set(group, "interactable", "false");
  EXPECT_EQ(group.alpha(), 0.5f);
  EXPECT_FALSE(group.interactable());

  auto& mask = static_cast<SoftMask&>(add("SoftMask"));
  set(mask, "alpha", "0.3");
  set(mask, "showMaskGraphic", "true");
  // 0.3 has no exact binary form; plain equality works because the text is rounded to the same
  // float as the literal.
  EXPECT_EQ(mask.alpha(), 0.3f);
  EXPECT_TRUE(mask.showMaskGraphic());
}

TEST_F(ViewFieldsTest, UnknownTexturesAndFontsAreErrorsThatNameThem) {
  auto& image = add("ImageView");
  auto& text = add("TextView");
  // The last value ends in a font name that the test above accepts, so it is the path in front of
  // it that must be refused.
  const std::vector<std::tuple<Component*, const char*, const char*>> cases{
      {&image, "texture", "missing.png"},
      {&text, "font", "NoSuchFont.ttf"},
      {&text, "font", "../fonts/DejaVuSans.ttf"},
  };
  for (const auto& [component, field, value] : cases) {
    try {
      set(*component, field, value);
      ADD_FAILURE() << value << " was accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(value), std::string::npos) << e.what();
    }
  }
}

TEST(ViewAssetsTest, AFolderResolverLoadsEachPictureOnceAndStaysInsideItsFolder) {
  // The process id keeps the folders of test processes that run at the same time apart.
  const auto folder = std::filesystem::temp_directory_path() / ("letrova-view-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "inner");
  const auto png = gfx::Texture::create(3, 1, "x")->encodePng();
  for (const auto& path : {folder / "a.png", folder / "inner" / "b.png"}) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  // The resolver is rooted one level below folder. The file a.png therefore exists but lies
  // outside, so "../a.png" must fail because of where it is and not because it is missing.
  const ViewAssets::TextureResolver resolve = ViewAssets::folderTextureResolver(folder / "inner");

  const gfx::TexturePtr b = resolve("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width(), 3);
  // Compares pointers: the second request must give the same texture object, not another one
  // loaded from the same file.
  EXPECT_EQ(resolve("b.png"), b);
  EXPECT_EQ(resolve("../a.png"), nullptr);
  EXPECT_EQ(resolve(".."), nullptr);
  EXPECT_EQ(resolve("c.png"), nullptr);
  std::filesystem::remove_all(folder);
}

TEST(GraphicTest, AShownGraphicMakesItsNodeAPointerTarget) {
  ViewTestScene s;
  Node& node = s.root().createChild("img");
  auto& image = node.addComponent<ImageView>();
  // Adding the graphic is enough; nothing here sets the flag on the node directly.
  EXPECT_TRUE(node.raycastTarget());
  image.setRaycastTarget(false);
  EXPECT_FALSE(node.raycastTarget());
  image.setRaycastTarget(true);
  image.setEnabled(false);
  // The graphic's own flag is on again at this point, but the component is disabled. Both must
  // hold for the node to be a target, and enabling the component brings it back without setting
  // the flag again.
  EXPECT_FALSE(node.raycastTarget());
  image.setEnabled(true);
  EXPECT_TRUE(node.raycastTarget());
}

}  // namespace
}  // namespace letrova
