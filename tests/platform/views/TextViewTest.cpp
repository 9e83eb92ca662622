/*
 * Checks how a text view turns its text into vertices, and when it does so again. Setters mark the
 * geometry dirty; updateGeometry, or a read through geometry(), then brings it up to date: a
 * layout if the shape changed, the vertices, and last the enabled mesh effects on the same node.
 * The view's counters and a recording effect show which of these steps ran. The fixture gives each
 * test a view that says "Hello" at size 30 on a node of 200 by 60.
 */
#include "platform/views/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/scene/SceneError.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/MeshEffect.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova {
namespace {

using test::ViewTestScene;

// Records what it was given and moves every vertex up by `lift`.
class RecordingEffect : public MeshEffect {
 public:
  // The copy is taken before the vertices move, so seen holds what the previous effect left
  // behind, and lift shows only in later effects and in the final geometry.
  void modifyMesh(std::vector<Vertex>& verts) override {
    ++calls;
    seen = verts;
    if (order) order->push_back(this);
    for (Vertex& v : verts) v.y += lift;
  }
  int calls = 0;
  float lift = 0.0f;
  std::vector<Vertex> seen;
  // Log shared by several effects and owned by the test; while it is null, nothing is logged.
  std::vector<RecordingEffect*>* order = nullptr;
};

class TextViewTest : public ::testing::Test {
 protected:
  TextViewTest() : node(ViewTestScene::place(s.root(), "label", {0, 0, 200, 60})), text(node.addComponent<TextView>()) {
    text.setText("Hello");
    text.setFontSize(30);
  }

  ViewTestScene s;
  Node& node;
  TextView& text;
};

TEST_F(TextViewTest, LaysOutAgainOnlyWhenTheShapeOfTheTextChanges) {
  text.updateGeometry();
  text.updateGeometry();
  // The second update found nothing dirty, so both counts stay at one.
  EXPECT_EQ(text.layoutCount(), 1);
  EXPECT_EQ(text.vertexBuildCount(), 1);
  EXPECT_FALSE(text.geometryDirty());

  // Same values again change nothing.
  text.setText("Hello");
  text.setFontSize(30);
  EXPECT_FALSE(text.geometryDirty());

  // A colour only recolours the vertices.
  text.setColor({1.0f, 0.0f, 0.0f, 1.0f});
  text.updateGeometry();
  EXPECT_EQ(text.layoutCount(), 1);
  EXPECT_EQ(text.vertexBuildCount(), 2);
  ASSERT_FALSE(text.geometry().vertices.empty());
  for (const Vertex& v : text.geometry().vertices) {
    EXPECT_EQ(v.color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  }

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Each entry must set a value that differs from the current one, such as size 31 after 30,
  // because setting the same value leaves the geometry clean. The changes pile up; nothing is
  // reset between them.
  const std::vector<Change> changes{
      {"text", [&] { text.setText("Hello!"); }},
      {"font size", [&] { text.setFontSize(31); }},
      {"style", [&] { text.setFontStyle(1); }},
      {"alignment", [&] { text.setAlignment(gfx::TextAlignment::MiddleLeft); }},
      {"line spacing", [&] { text.setLineSpacing(1.5f); }},
      {"rich text", [&] { text.setRichText(false); }},
      {"wrap", [&] { text.setWrap(true); }},
      {"rect size",
       [&] {
         node.setSizeDelta({180.0f, 60.0f});
       }},
      {"drawing scale",
       [&] {
         node.setLocalScale({2.0f, 2.0f, 1.0f});
       }},
  };
  int layouts = text.layoutCount();
  for (const Change& change : changes) {
    change.apply();
    EXPECT_TRUE(text.geometryDirty()) << change.what;
    text.updateGeometry();
    // Asks for exactly one more layout per change, so a change that causes two is caught as well
    // as one that causes none.
    EXPECT_EQ(text.layoutCount(), ++layouts) << change.what;
  }

  // Moving the node or rotating it in the plane keeps the layout.
  node.setAnchoredPosition({50.0f, 70.0f});
  node.setLocalEulerAngles({0.0f, 0.0f, 30.0f});
  EXPECT_FALSE(text.geometryDirty());
}

TEST_F(TextViewTest, MeshEffectsGetSixVerticesPerVisibleCharacterInOrderAndTheirChangesAreDrawn) {
  text.setText("ab c\nd");  // four visible characters; the space and the line break have no quad
  text.updateGeometry();
  const std::vector<Vertex> plain = text.geometry().vertices;
  // Four quads of six vertices make 24. The copy is taken before an effect is added, so it serves
  // as the baseline for the comparisons below.
  ASSERT_EQ(plain.size(), 4u * 6u);

  std::vector<RecordingEffect*> order;
  auto& first = node.addComponent<RecordingEffect>();
  auto& second = node.addComponent<RecordingEffect>();
  auto& off = node.addComponent<RecordingEffect>();
  first.order = second.order = off.order = &order;
  first.lift = 10.0f;
  second.lift = 5.0f;
  off.setEnabled(false);
  text.updateGeometry();

  EXPECT_EQ((std::vector<RecordingEffect*>{&first, &second}), order);
  EXPECT_EQ(off.calls, 0);
  ASSERT_EQ(first.seen.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(first.seen[i].x, plain[i].x);
    // The effects form a chain: the second receives y already raised by 10 and adds its 5, so the
    // final y is 15 above the plain one.
    EXPECT_EQ(second.seen[i].y, plain[i].y + 10.0f);
    EXPECT_EQ(text.geometry().vertices[i].y, plain[i].y + 15.0f);
  }
  // The quads come in the order of the characters: a, b, c on the first line left to right, d below.
  auto quadX = [&](std::size_t q) { return plain[q * 6].x; };
  auto quadY = [&](std::size_t q) { return plain[q * 6].y; };
  EXPECT_LT(quadX(0), quadX(1));
  EXPECT_LT(quadX(1), quadX(2));
  // y grows upwards, so the second line has the smaller value.
  EXPECT_LT(quadY(3), quadY(0));

  // Effects run again only when asked or when the text changes.
  text.updateGeometry();
  EXPECT_EQ(first.calls, 1);
  first.setVerticesDirty();
  text.updateGeometry();
  EXPECT_EQ(first.calls, 2);
  // Adding effects and marking the vertices dirty rebuilt only the vertices; the layout from the
  // first update still serves.
  EXPECT_EQ(text.layoutCount(), 1);
}

TEST_F(TextViewTest, FourWhiteGradientColoursLeaveTheTextExactlyAsWithoutTheEffect) {
  text.setColor({0.2f, 0.6f, 0.4f, 0.8f});
  text.setText("<color=#FF8000FF>Hel</color>lo");
  // Must be a copy: the view's own vertices are rebuilt once the gradient is on the node.
  const std::vector<Vertex> without = text.geometry().vertices;

  // Its four colours stay at their default white. The gradient multiplies, and a factor of 1
  // changes neither the view's colour nor the one from the colour tag, whichever direction is set.
  auto& gradient = node.addComponent<GradientEffect>();
  for (const char* direction : {"Horizontal", "Vertical", "Angle", "Diagonal"}) {
    gradient.setDirectionName(direction);
    const std::vector<Vertex>& with = text.geometry().vertices;
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) {
      EXPECT_EQ(with[i].color, without[i].color) << direction << " vertex " << i;
    }
  }
}

TEST_F(TextViewTest, GradientColoursAreMultipliedAlongTheDirection) {
  auto& gradient = node.addComponent<GradientEffect>();
  gradient.setDirection(gfx::GradientDirection::Horizontal);
  gradient.setColor1({1, 0, 0, 1});
  gradient.setColor2({0, 0, 1, 1});
  gradient.setColor3({0, 0, 1, 1});
  gradient.setColor4({0, 0, 1, 1});
  const std::vector<Vertex>& v = text.geometry().vertices;
  ASSERT_EQ(v.size(), 5u * 6u);
  // The first character's left edge is red, the last character's right edge blue.
  EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1}));
  // Five characters give 30 vertices, so this is index 25: the second vertex of the last quad, on
  // its right edge. Vertex 0 lies on the left edge of the first quad.
  EXPECT_EQ(v[v.size() - 6 + 1].color, (Color{0, 0, 1, 1}));

  // A disabled effect does nothing, and switching it takes effect at once.
  gradient.setEnabled(false);
  // White is the text's own default colour, which is what remains when the gradient no longer
  // multiplies it.
  for (const Vertex& vertex : text.geometry().vertices) EXPECT_EQ(vertex.color, Color::white());
}

TEST_F(TextViewTest, UnknownNamesAreErrorsThatNameTheNode) {
  auto& gradient = node.addComponent<GradientEffect>();
  // Direction names are case-sensitive, so "horizontal" is refused although "Horizontal" is valid.
  // The styles 4 and -1 lie just outside the range 0 to 3.
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"horizontal", [&] { gradient.setDirectionName("horizontal"); }},
      {"Middle", [&] { text.setAlignmentName("Middle"); }},
      {"font style 4", [&] { text.setFontStyle(4); }},
      {"font style -1", [&] { text.setFontStyle(-1); }},
  };
  for (const auto& [what, call] : cases) {
    try {
      call();
      ADD_FAILURE() << what << " was accepted";
    } catch (const SceneError& e) {
      // The fixture's node is called "label"; finding that in the message shows that it tells
      // where the bad value was set.
      EXPECT_NE(std::string(e.what()).find("label"), std::string::npos) << e.what();
    }
  }
  // A refused value must not be stored: both properties still have what they had before the calls.
  EXPECT_EQ(gradient.direction(), gfx::GradientDirection::Horizontal);
  EXPECT_EQ(text.fontStyle(), 0);
}

TEST_F(TextViewTest, TheLayoutPassSkipsHiddenTextViews) {
  Node& hiddenNode = ViewTestScene::place(s.root(), "hidden", {0, 100, 100, 40});
  auto& hidden = hiddenNode.addComponent<TextView>();
  hidden.setText("not shown");
  hiddenNode.setActive(false);
  auto& effect = node.addComponent<RecordingEffect>();

  // One pass from the root lays out the visible view and runs its effect, but does no work for the
  // view on the inactive node.
  updateViewGeometry(s.root());
  EXPECT_EQ(text.layoutCount(), 1);
  EXPECT_EQ(effect.calls, 1);
  EXPECT_EQ(hidden.layoutCount(), 0);
}

// The fallback families are kept between calls: each change of the text or of the font that draws it gives the
// answer for the text as it is then.
TEST_F(TextViewTest, TheFallbackFamiliesFollowEachChangeOfTextAndFont) {
  const gfx::FontPtr cjk = gfx::Font::loadFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  struct Step {
    const char* what;
    std::function<void()> change;
    bool wantsCjkFallback;
  };
  // The steps build on each other. When the CJK font is set, the text is still the Chinese one in
  // colour tags, so the fallback disappears because of the font alone; going back to the default
  // font brings it back with no change of text.
  const std::vector<Step> steps = {
      {"latin letters", [&] { text.setText("Wang"); }, false},
      {"Chinese letters", [&] { text.setText("\u738B\u82B3"); }, true},
      {"latin again", [&] { text.setText("Fang"); }, false},
      {"Chinese in colour tags", [&] { text.setText("<color=#FF0000>\u738B</color>"); }, true},
      {"a font that has them", [&] { text.setFont(cjk); }, false},
      {"the default font again", [&] { text.setFont(nullptr); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const std::vector<std::string> families = text.fallbackFamilies();
    EXPECT_EQ(families, text.fallbackFamilies()) << "asked twice, the same answer";
    // Looks for a part of the family name, so whichever CJK family is chosen will do.
    const bool cjkFallback = std::any_of(families.begin(), families.end(), [](const std::string& family) {
      return family.find("CJK") != std::string::npos;
    });
    EXPECT_EQ(cjkFallback, step.wantsCjkFallback);
    if (!step.wantsCjkFallback) {
      EXPECT_TRUE(families.empty());
    }
  }
}

}  // namespace
}  // namespace letrova
