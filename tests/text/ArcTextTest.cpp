// Arched text: the bend of each character's quad by the arc formula, on vertices made by hand (where the numbers
// can be checked) and on a text view's own geometry.

#include "text/ArcText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/views/TextView.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova::test {
namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// A square quad of the given half size centred on (cx, cy), in the text geometry's corner order (TL, TR, BR, BR,
// BL, TL), each corner with its own colour.
std::vector<Vertex> quadAt(float cx, float cy, float half = 5.0f) {
  const Color tl{1, 0, 0, 1}, tr{0, 1, 0, 1}, br{0, 0, 1, 1}, bl{1, 1, 0, 1};
  return {{cx - half, cy + half, 0, tl, 0, 0}, {cx + half, cy + half, 0, tr, 1, 0},
          {cx + half, cy - half, 0, br, 1, 1}, {cx + half, cy - half, 0, br, 1, 1},
          {cx - half, cy - half, 0, bl, 0, 1}, {cx - half, cy + half, 0, tl, 0, 0}};
}

Vec2 centreOf(const std::vector<Vertex>& verts, std::size_t quad) {
  const ArcText::CharacterQuad q(std::span<const Vertex>(verts).subspan(quad * 6, 6));
  return q.Rect.center();
}

// The angle of a quad's top edge, degrees counterclockwise.
float topEdgeAngle(const std::vector<Vertex>& verts, std::size_t quad) {
  const Vertex& a = verts[quad * 6];
  const Vertex& b = verts[quad * 6 + 1];
  return std::atan2(b.y - a.y, b.x - a.x) * kDegrees;
}

class ArcTextTest : public ::testing::Test {
 protected:
  ArcTextTest() {
    Node& node = ViewTestScene::place(views.root(), "Label", {0.0f, 0.0f, 400.0f, 100.0f});
    text = &node.addComponent<TextView>();
    text->setFontSize(40);
    arc = &node.addComponent<ArcText>();
  }

  ViewTestScene views{{400.0f, 100.0f}};
  TextView* text = nullptr;
  ArcText* arc = nullptr;
};

TEST_F(ArcTextTest, AHalfCircleOfWidth400AtSize40HasRadius220AroundTheOrigin) {
  // R = 200 / sin 90 + 20 = 220 and h = 0: the middle character rises by 220, and every character's centre lands
  // on a circle of radius 220 + cy around (0, 0), turned to follow it.
  arc->setArcAngle(180.0f);
  std::vector<Vertex> verts = quadAt(0.0f, 0.0f);
  for (const Vertex& v : quadAt(100.0f, 0.0f)) verts.push_back(v);
  for (const Vertex& v : quadAt(-60.0f, 10.0f)) verts.push_back(v);
  arc->ModifyVertices(verts);

  EXPECT_NEAR(centreOf(verts, 0).x, 0.0f, 1e-3f);
  EXPECT_NEAR(centreOf(verts, 0).y, 220.0f, 1e-3f);
  EXPECT_NEAR(topEdgeAngle(verts, 0), 0.0f, 1e-3f);

  // cx = 100: φ = 100 / 220 radians, clockwise.
  const float phi = 100.0f / 220.0f * kDegrees;
  const Vec2 right = centreOf(verts, 1);
  EXPECT_NEAR(std::hypot(right.x, right.y), 220.0f, 1e-2f);
  EXPECT_NEAR(std::atan2(right.x, right.y) * kDegrees, phi, 1e-2f);
  EXPECT_NEAR(topEdgeAngle(verts, 1), -phi, 1e-2f);

  // A character higher up (cy = 10) stands on the concentric circle of radius 230.
  const Vec2 left = centreOf(verts, 2);
  EXPECT_NEAR(std::hypot(left.x, left.y), 230.0f, 1e-2f);
  EXPECT_NEAR(topEdgeAngle(verts, 2), 60.0f / 220.0f * kDegrees, 1e-2f);
}

TEST_F(ArcTextTest, ANegativeAngleBendsTheOtherWay) {
  // -180: R = 200 / sin(-90) + 20 = -180, so the middle sinks by 180 and the ends turn the other way.
  arc->setArcAngle(-180.0f);
  std::vector<Vertex> verts = quadAt(0.0f, 0.0f);
  for (const Vertex& v : quadAt(100.0f, 0.0f)) verts.push_back(v);
  arc->ModifyVertices(verts);
  EXPECT_NEAR(centreOf(verts, 0).y, -180.0f, 1e-3f);
  const Vec2 right = centreOf(verts, 1);
  EXPECT_NEAR(std::hypot(right.x, right.y), 180.0f, 1e-2f) << "on the circle of radius |R| around the origin";
  EXPECT_LT(right.y, -100.0f);
  EXPECT_GT(topEdgeAngle(verts, 1), 0.0f) << "the right end turns counterclockwise, the other way than an arch";
}

TEST_F(ArcTextTest, SpacingOneDoublesEachCharactersAngle) {
  arc->setArcAngle(180.0f);
  arc->setSpacing(1.0f);
  std::vector<Vertex> verts = quadAt(100.0f, 0.0f);
  arc->ModifyVertices(verts);
  EXPECT_NEAR(topEdgeAngle(verts, 0), -2.0f * 100.0f / 220.0f * kDegrees, 1e-2f);
}

TEST_F(ArcTextTest, AnglesThatChangeNothing) {
  const std::vector<Vertex> straight = quadAt(100.0f, 3.0f);
  for (float angle : {0.0f, 360.0f, -360.0f}) {
    arc->setArcAngle(angle);
    std::vector<Vertex> verts = straight;
    arc->ModifyVertices(verts);
    for (std::size_t i = 0; i < verts.size(); ++i) {
      EXPECT_EQ(verts[i].x, straight[i].x) << angle;
      EXPECT_EQ(verts[i].y, straight[i].y) << angle;
    }
  }
  // Disabled, the effect leaves the geometry alone too.
  arc->setArcAngle(90.0f);
  arc->setEnabled(false);
  std::vector<Vertex> verts = straight;
  arc->ModifyVertices(verts);
  EXPECT_EQ(verts[1].x, straight[1].x);
}

TEST_F(ArcTextTest, APartialLastGroupIsLeftAsItIsAndColoursStay) {
  arc->setArcAngle(90.0f);
  std::vector<Vertex> verts = quadAt(50.0f, 0.0f);
  for (const Vertex& v : quadAt(120.0f, 0.0f)) verts.push_back(v);
  const std::vector<Vertex> last = quadAt(150.0f, 0.0f);
  verts.insert(verts.end(), last.begin(), last.begin() + 4);
  const std::vector<Vertex> before = verts;
  arc->ModifyVertices(verts);
  ASSERT_EQ(verts.size(), 16u);
  EXPECT_NE(verts[0].y, before[0].y) << "full groups bend";
  EXPECT_NE(verts[6].y, before[6].y);
  for (std::size_t i = 0; i < verts.size(); ++i) {
    EXPECT_EQ(verts[i].color, before[i].color) << "only positions change (" << i << ")";
    EXPECT_EQ(verts[i].u, before[i].u);
    if (i >= 12) {
      EXPECT_EQ(verts[i].x, before[i].x) << "the last four are not a character (" << i << ")";
      EXPECT_EQ(verts[i].y, before[i].y);
    }
  }
}

TEST_F(ArcTextTest, AQuadOfAnyOtherCountIsEmptyAndLogged) {
  Log log;
  std::vector<std::string> messages;
  log.setSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
  const std::vector<Vertex> six = quadAt(0.0f, 0.0f);
  const ArcText::CharacterQuad quad(std::span<const Vertex>(six).first(5), &log);
  EXPECT_TRUE(quad.Verts.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"verts.Length != 6"});
}

TEST_F(ArcTextTest, OnATextViewEveryCharacterBendsAndKeepsItsColourTag) {
  text->setText("<color=#FF0000>A</color>BC<color=#0000FF>D</color>E");
  const std::vector<Vertex> straight = text->geometry().vertices;
  ASSERT_EQ(straight.size(), 30u);
  const int builds = text->vertexBuildCount();
  arc->setArcAngle(120.0f);
  const std::vector<Vertex>& bent = text->geometry().vertices;
  EXPECT_EQ(text->vertexBuildCount(), builds + 1) << "a new angle rebuilds the vertices";
  ASSERT_EQ(bent.size(), straight.size());
  EXPECT_EQ(bent[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(bent[18].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(bent[6].color, Color::white());
  // An arch: the middle character stands highest, the outer ones lean outwards.
  EXPECT_GT(centreOf(bent, 2).y, centreOf(bent, 0).y);
  EXPECT_GT(centreOf(bent, 2).y, centreOf(bent, 4).y);
  EXPECT_GT(topEdgeAngle(bent, 0), 5.0f);
  EXPECT_LT(topEdgeAngle(bent, 4), -5.0f);
}

TEST_F(ArcTextTest, TheGlyphsOfOneLetterTurnTogether) {
  // "q" with a combining acute (no precomposed form: two glyphs, one letter) between two plain letters.
  text->setText("Aq\u0301B");
  const std::vector<Vertex> straight = text->geometry().vertices;
  ASSERT_EQ(straight.size(), 24u);
  ASSERT_EQ(text->quadLetters(), (std::vector<std::uint32_t>{0, 1, 1, 2}));
  arc->setArcAngle(150.0f);
  const std::vector<Vertex>& bent = text->geometry().vertices;
  EXPECT_NEAR(topEdgeAngle(bent, 1), topEdgeAngle(bent, 2), 1e-3f) << "the mark turns with its letter";
  EXPECT_GT(std::abs(topEdgeAngle(bent, 0) - topEdgeAngle(bent, 1)), 1.0f);
  const Vec2 before = centreOf(straight, 2) - centreOf(straight, 1);
  const Vec2 after = centreOf(bent, 2) - centreOf(bent, 1);
  EXPECT_NEAR(std::hypot(before.x, before.y), std::hypot(after.x, after.y), 0.05f) << "and keeps its place on it";
}

TEST_F(ArcTextTest, FittedToItsTextTheArchSpansTheTextAndStaysCentred) {
  text->setText("ABCDE");
  const std::vector<Vertex> straight = text->geometry().vertices;
  arc->setFitToText(true);
  arc->setArcAngle(120.0f);
  const std::vector<Vertex>& bent = text->geometry().vertices;
  auto middleY = [](const std::vector<Vertex>& verts) {
    float low = verts[0].y, high = verts[0].y;
    for (const Vertex& v : verts) {
      low = std::min(low, v.y);
      high = std::max(high, v.y);
    }
    return (low + high) / 2.0f;
  };
  EXPECT_NEAR(middleY(bent), middleY(straight), 1e-3f);
  // Over its own width the text bends far more than over the 400 of the rect.
  const float fittedTurn = topEdgeAngle(bent, 0);
  arc->setFitToText(false);
  EXPECT_GT(fittedTurn, 1.5f * topEdgeAngle(text->geometry().vertices, 0));
}

}  // namespace
}  // namespace letrova::test
