/*
 * Checks the node tree: component queries, paths, sibling order, parenting, layout, hit tests,
 * properties as text and the revision counters that report changes. Several answers are kept
 * between calls, so many tests ask once, change the tree and ask again, comparing with expected
 * values or with a copy computed from scratch. In most table-driven tests the steps share one tree
 * and depend on their order. Destroyed nodes and components leave only when processDestroyed()
 * runs.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeProperties.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {
namespace {

class NodeTest : public ::testing::Test {
 protected:
  // Names of the children of n, in order, joined by spaces.
  static std::string order(const Node& n) {
    std::string out;
    for (Node* c : n.children()) out += (out.empty() ? "" : " ") + c->name();
    return out;
  }
  // Returns the parent it was given, so that creating a node and filling it fits into one
  // expression.
  Node& makeChildren(Node& parent, std::initializer_list<const char*> names) {
    for (const char* name : names) parent.createChild(name);
    return parent;
  }
  // For positions that went through rotations and scales, where rounding rules out exact equality.
  // Results without such steps are compared exactly.
  static void expectNear(Vec2 got, Vec2 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
  }

  // The scene is built from the registry and the log, so both are declared before it: members are
  // constructed in this order and destroyed in the reverse one.
  ComponentRegistry registry;
  Log log;
  Scene scene{registry, log};
};

// A second kind of component, to tell the queries apart.
class Marker : public Component {};
// Adds nothing of its own; it exists so that a query for Marker has a subclass to find.
class SubMarker : public Marker {};

// The root's component queries are kept between calls; every change of the tree's structure shows in the next
// answer, in tree order, and a query for a base type finds its subclasses.
TEST_F(NodeTest, KeptRootQueriesFollowEveryChangeOfTheTree) {
  Node& a = scene.root().createChild("a");
  Node& b = scene.root().createChild("b");
  Marker& ma = a.addComponent<Marker>();
  // Asks the root and joins the names of the nodes that own the found components, so one text
  // shows both which were found and in what order.
  auto names = [&](bool includeInactive) {
    std::string out;
    for (Marker* m : scene.root().getComponentsInChildren<Marker>(includeInactive)) {
      out += (out.empty() ? "" : " ") + m->node().name();
    }
    return out;
  };
  // Each step starts from the tree the one before left. At "moved under the inactive one", b is
  // inactive and a becomes its child, so the active query finds nothing while the full one still
  // gives "b a".
  const struct Step {
    const char* what;
    std::function<void()> change;
    const char* active;
    const char* all;
  } steps[] = {
      {"first", [] {}, "a", "a"},
      {"a subclass added", [&] { b.addComponent<SubMarker>(); }, "a b", "a b"},
      {"reordered", [&] { b.setSiblingIndex(0); }, "b a", "b a"},
      {"deactivated", [&] { b.setActive(false); }, "a", "b a"},
      {"moved under the inactive one", [&] { a.setParent(b); }, "", "b a"},
      {"moved back and activated", [&] { a.setParent(scene.root()), b.setActive(true); }, "b a", "b a"},
      {"a child with one", [&] { b.createChild("c").addComponent<Marker>(); }, "b c a", "b c a"},
      {"a component destroyed", [&] { destroy(ma), scene.processDestroyed(); }, "b c", "b c"},
      {"a node destroyed", [&] { destroy(b), scene.processDestroyed(); }, "", ""},
  };
  for (const Step& step : steps) {
    step.change();
    // The active query is asked before and after the full one, so answers kept for the two kinds
    // must not be mixed up, and the repeat must agree with the first.
    EXPECT_EQ(names(false), step.active) << step.what;
    EXPECT_EQ(names(true), step.all) << step.what;
    EXPECT_EQ(names(false), step.active) << step.what << " (asked again)";
  }
}

// A node keeps the answers of getComponent per type; each answer follows components added after it was given
// (a type asked for before it had any) and removed, and a base type's answer is its first subclass as well.
TEST_F(NodeTest, KeptComponentAnswersFollowTheComponentsOfTheNode) {
  Node& n = scene.root().createChild("n");
  // Asking before any component exists gives the node a null answer to keep, which the components
  // added below must replace.
  EXPECT_EQ(n.getComponent<Marker>(), nullptr);
  EXPECT_EQ(n.getComponent<SubMarker>(), nullptr);
  SubMarker& sub = n.addComponent<SubMarker>();
  EXPECT_EQ(n.getComponent<Marker>(), &sub) << "a subclass answers for its base";
  EXPECT_EQ(n.getComponent<SubMarker>(), &sub);
  Marker& plain = n.addComponent<Marker>();
  EXPECT_EQ(n.getComponent<Marker>(), &sub) << "the first one added";
  // With the subclass gone, the answer for Marker moves on to the next match on the node, while
  // SubMarker has none left.
  destroy(sub);
  scene.processDestroyed();
  EXPECT_EQ(n.getComponent<Marker>(), &plain);
  EXPECT_EQ(n.getComponent<SubMarker>(), nullptr);
  EXPECT_EQ(scene.root().getComponent<Marker>(), nullptr) << "answers are the node's own";
}

TEST_F(NodeTest, PathsAndLookup) {
  Node& screen = scene.root().createChild("EditingScreen");
  Node& canvas = screen.createChild("Canvas");
  Node& area = canvas.createChild("videoArea");
  canvas.createChild("videoArea");  // a second node of the same name is not found by path
  EXPECT_EQ(area.path(), "EditingScreen/Canvas/videoArea");
  EXPECT_EQ(scene.find("EditingScreen/Canvas/videoArea"), &area);
  EXPECT_EQ(screen.find("Canvas/videoArea"), &area);
  // An empty path means the node itself.
  EXPECT_EQ(screen.find(""), &screen);
  EXPECT_EQ(screen.find("Canvas/missing"), nullptr);
  EXPECT_EQ(area.pathFrom(screen), "Canvas/videoArea");
  // The root adds nothing to a path, which is why the paths above start with "EditingScreen".
  EXPECT_EQ(scene.root().path(), "");
  EXPECT_TRUE(area.isDescendantOf(screen));
  EXPECT_FALSE(screen.isDescendantOf(area));
  canvas.setActive(false);
  EXPECT_EQ(screen.find("Canvas/videoArea"), &area) << "inactive nodes are found too";
  // The canvas has two children, so index 2 is the first one out of range.
  EXPECT_THROW(canvas.child(2), SceneError);
}

TEST_F(NodeTest, SiblingMoves) {
  struct Case {
    const char* what;
    std::function<void(Node&)> move;
    const char* expected;
  };
  // The index is the place the child has after the move. For "first to 2", a is taken out of a b c
  // d, leaving b c d, and put in at 2, which gives b c a d. Out-of-range values end at the nearest
  // end: 99 acts as 3 and -5 as 0.
  const Case cases[] = {
      {"first to 2", [](Node& p) { p.child(0).setSiblingIndex(2); }, "b c a d"},
      {"last to 0", [](Node& p) { p.child(3).setSiblingIndex(0); }, "d a b c"},
      {"same place", [](Node& p) { p.child(1).setSiblingIndex(1); }, "a b c d"},
      {"past the end is clamped", [](Node& p) { p.child(1).setSiblingIndex(99); }, "a c d b"},
      {"negative is clamped", [](Node& p) { p.child(2).setSiblingIndex(-5); }, "c a b d"},
      {"as last", [](Node& p) { p.child(0).setAsLastSibling(); }, "b c d a"},
      {"as first", [](Node& p) { p.child(2).setAsFirstSibling(); }, "c a b d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a new list, so the moves don't build on each other. The lists share a name
    // under the root but are only reached by reference.
    Node& parent = makeChildren(scene.root().createChild("list"), {"a", "b", "c", "d"});
    c.move(parent);
    EXPECT_EQ(order(parent), c.expected);
    // Each child's own idea of its index must match its place in the parent, also for the siblings
    // that were merely pushed aside.
    for (int i = 0; i < parent.childCount(); ++i) EXPECT_EQ(parent.child(i).siblingIndex(), i);
  }
}

TEST_F(NodeTest, SetParentMovesAndGuardsItsOwnSubtree) {
  Node& a = makeChildren(scene.root().createChild("a"), {"x", "y"});
  Node& b = scene.root().createChild("b");
  Node& x = *a.find("x");
  x.setParent(b);
  EXPECT_EQ(order(a), "y");
  EXPECT_EQ(x.parent(), &b);
  EXPECT_EQ(x.path(), "b/x");
  // By now x is a child of b, so this would close a cycle. A node can't become its own parent
  // either, and the root can't be given one.
  EXPECT_THROW(b.setParent(x), SceneError);
  EXPECT_THROW(b.setParent(b), SceneError);
  EXPECT_THROW(scene.root().setParent(a), SceneError);
}

TEST_F(NodeTest, SetParentKeepingWorldPosition) {
  Node& from = scene.root().createChild("from");
  from.setAnchoredPosition({100, 50});
  Node& to = scene.root().createChild("to");
  to.setAnchoredPosition({-200, 300});
  // The turn makes the new parent's axes differ from the old one's, so keeping the place needs
  // more than subtracting positions.
  to.setLocalEulerAngles({0, 0, 90});
  Node& n = from.createChild("n");
  n.setAnchoredPosition({10, 20});
  const Vec2 before = n.worldPosition();
  n.setParent(to, true);
  expectNear(n.worldPosition(), before);
  // In canvas units n stood at (110, 70) from the centre, which is (310, -230) away from "to".
  // Turned back by 90 degrees, that makes a local position of about (-230, -310).
  const Vec2 local = n.anchoredPosition();
  n.setParent(from, false);
  EXPECT_EQ(n.anchoredPosition(), local) << "without keepWorldPosition the local layout is kept";
}

TEST_F(NodeTest, RectFollowsAnchorsSizeAndPivot) {
  Node& panel = scene.root().createChild("panel");  // point anchors at the canvas centre, 100 x 100 by default
  panel.setSizeDelta({400, 200});
  Node& fill = panel.createChild("fill");
  fill.setAnchorMin({0, 0});
  fill.setAnchorMax({1, 1});
  fill.setSizeDelta({-20, -40});  // 10 and 20 units of margin on each side
  // With stretched anchors the size is the parent's plus sizeDelta: 400 - 20 = 380 and 200 - 40 =
  // 160. The rect is relative to the pivot, here in the middle, so it starts at (-190, -80).
  EXPECT_EQ(fill.rect(), (Rect{-190, -80, 380, 160}));
  expectNear(fill.localPosition(), {0, 0});

  Node& corner = panel.createChild("corner");  // pinned to the top-left corner, growing down and right
  corner.setAnchorMin({0, 1});
  corner.setAnchorMax({0, 1});
  corner.setPivot({0, 1});
  corner.setSizeDelta({50, 30});
  corner.setAnchoredPosition({5, -5});
  // The pivot is at the top-left corner, so the rect runs from 0 to 50 across and from -30 up to
  // 0.
  EXPECT_EQ(corner.rect(), (Rect{0, -30, 50, 30}));
  // The panel's top-left corner lies at (-200, 100) from its pivot; adding the anchored position
  // (5, -5) gives (-195, 95).
  expectNear(corner.localPosition(), {-195, 95});

  // setSize() leaves the anchors alone and works out the sizeDelta that gives the wanted size: 100
  // - 400 = -300 and 100 - 200 = -100.
  fill.setSize({100, 100});
  EXPECT_EQ(fill.sizeDelta(), (Vec2{-300, -100}));
  EXPECT_EQ(fill.size(), (Vec2{100, 100}));
}

TEST_F(NodeTest, WorldSpaceIsScreenPixelsWithYUp) {
  scene.setCanvas({1080, 1920}, 0.5f);  // a 540 x 960 pixel screen
  Node& topLeft = scene.root().createChild("topLeft");
  topLeft.setAnchorMin({0, 1});
  topLeft.setAnchorMax({0, 1});
  topLeft.setPivot({0, 1});
  topLeft.setSizeDelta({200, 100});
  const auto corners = topLeft.worldCorners();
  expectNear(corners[1], {0, 960});    // top-left corner of the node at the top-left of the screen
  expectNear(corners[3], {100, 910});  // bottom-right: 200 x 100 canvas units are 100 x 50 pixels
  // The root's position is the middle of the 540 x 960 screen.
  expectNear(scene.root().worldPosition(), {270, 480});
}

TEST_F(NodeTest, RotationAndTilt) {
  Node& n = scene.root().createChild("n");
  n.setSizeDelta({200, 100});
  // Measured once before any turn: rotations go about the pivot, so this point stays put in every
  // case. Each case sets all three angles, so nothing carries over from the previous one.
  const Vec2 centre = n.worldPosition();
  struct Case {
    Vec3 euler;
    Vec2 rightEdgeMid;  // where the local point (100, 0) lands, relative to the pivot
    Vec2 topEdgeMid;    // where the local point (0, 50) lands
  };
  // The last case fixes the order of the turns. With z first, (100, 0) goes to (0, 100), which the
  // tilt about y leaves alone, and (0, 50) goes to (-50, 0), which is halved to (-25, 0). Tilting
  // first would give (0, 50) for the first point.
  const Case cases[] = {
      {{0, 0, 90}, {0, 100}, {-50, 0}},  // counterclockwise on screen
      {{0, 0, -90}, {0, -100}, {50, 0}},
      {{0, 60, 0}, {50, 0}, {0, 50}},     // a tilt about y foreshortens the width by cos 60
      {{60, 0, 0}, {100, 0}, {0, 25}},    // a tilt about x foreshortens the height
      {{0, 60, 90}, {0, 100}, {-25, 0}},  // z applies first, then the tilt about y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    n.setLocalEulerAngles(c.euler);
    const Affine2D m = n.worldTransform();
    expectNear(m.apply({100, 0}) - centre, c.rightEdgeMid);
    expectNear(m.apply({0, 50}) - centre, c.topEdgeMid);
  }
}

TEST_F(NodeTest, TiltsComposeInThreeDimensions) {
  // Projecting each level on its own would shrink the child twice; composed in 3D the tilts cancel.
  Node& parent = scene.root().createChild("parent");
  parent.setLocalEulerAngles({0, 60, 0});
  Node& child = parent.createChild("child");
  child.setLocalEulerAngles({0, -60, 0});
  const Affine2D m = child.worldTransform();
  // These four values are the part of the transform without the shift, and they must form the
  // identity. Flattening each level separately would give a width factor of cos 60 twice, 0.5 *
  // 0.5 = 0.25, where 1 is expected.
  EXPECT_NEAR(m.a, 1.0f, 1e-5f);
  EXPECT_NEAR(m.d, 1.0f, 1e-5f);
  EXPECT_NEAR(m.b, 0.0f, 1e-5f);
  EXPECT_NEAR(m.c, 0.0f, 1e-5f);
}

TEST_F(NodeTest, HitTestAndWorldPositionUnderTransforms) {
  Node& parent = scene.root().createChild("parent");
  parent.setLocalEulerAngles({0, 0, 30});
  parent.setLocalScale({2, 2, 1});
  Node& n = parent.createChild("n");
  n.setAnchoredPosition({40, 0});
  n.setSizeDelta({20, 10});
  const Vec2 p = n.worldPosition();
  EXPECT_TRUE(n.containsWorldPoint(p));
  // The node is 20 x 10 around its pivot, so it reaches 10 across and 5 up. The local point (9, 4)
  // is just inside and (11, 0) just outside, and both are taken to world space through the
  // parent's turn and scale.
  EXPECT_TRUE(n.containsWorldPoint(n.worldTransform().apply({9, 4})));
  EXPECT_FALSE(n.containsWorldPoint(n.worldTransform().apply({11, 0})));
  // The parent is turned and doubled in size, so the wanted world position has to be carried back
  // through both to find the anchored position.
  n.setWorldPosition(p + Vec2{100, -40});
  expectNear(n.worldPosition(), p + Vec2{100, -40});

  n.setLocalEulerAngles({90, 0, 0});  // seen edge-on: it covers no pixel
  // Flattened to a line, the node has no inverse transform. The conversion reports that with an
  // empty result, and the hit test answers false even at the node's own position.
  EXPECT_FALSE(n.worldToLocal(n.worldPosition()).has_value());
  EXPECT_FALSE(n.containsWorldPoint(n.worldPosition()));
}

TEST_F(NodeTest, PropertiesByNameForTheLoaderAndTheDump) {
  Node& n = scene.root().createChild("panel").createChild("n");
  // The values are written just as the dump writes them, since each must come back character for
  // character after it is set.
  const std::pair<const char*, const char*> values[] = {
      {"active", "false"},    {"raycastTarget", "true"},      {"anchorMin", "0,0.5"},
      {"anchorMax", "1,0.5"}, {"anchoredPosition", "10,-20"}, {"sizeDelta", "-40,60"},
      {"pivot", "0,1"},       {"localScale", "2,2,1"},        {"localEulerAngles", "0,0,30"},
  };
  // A property added to the node without a row in this table fails here.
  ASSERT_EQ(nodePropertyNames().size(), std::size(values));
  for (const auto& [name, text] : values) {
    SCOPED_TRACE(name);
    setNodeProperty(n, name, text);
    EXPECT_EQ(nodePropertyText(n, name), text);
  }
  // The appending form writes the same text after what is there, down to the awkward floats.
  n.setLocalScale({1e-7f, -0.0f, 12345.5f});
  n.setAnchoredPosition({-0.1f, 3e9f});
  for (const NodeProperty& property : nodeProperties()) {
    SCOPED_TRACE(property.name);
    // Text already in the string shows whether a property appends or overwrites.
    std::string out = "head|";
    property.appendText(n, out);
    EXPECT_EQ(out, "head|" + property.text(n));
  }
  // Floats come out in a short form: a small one with an exponent, and negative zero with its
  // sign.
  EXPECT_EQ(nodePropertyText(n, "localScale"), "1e-07,-0,12345.5");
  EXPECT_FALSE(n.activeSelf());
  EXPECT_EQ(n.size(), (Vec2{60, 60})) << "stretched over the 100-unit parent, minus 40";
  const Json json = nodePropertiesJson(n);
  EXPECT_EQ(json["name"], "n");
  EXPECT_EQ(json["pivot"], Json::array({0.0, 1.0}));
  // Pivot (0, 1) puts the origin at the top-left corner, so the 60 x 60 rect starts at y = -60.
  // Neither the scale of the node nor its turn enters into it.
  EXPECT_EQ(json["rect"], Json::array({0.0, -60.0, 60.0, 60.0}));
  EXPECT_EQ(json["worldCorners"].size(), 4u);

  try {
    setNodeProperty(n, "pivot", "middle");
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    // The whole message is compared, because it has to tell a layout's author which node, which
    // property, what form was expected and what was found.
    EXPECT_STREQ(e.what(), "node 'panel/n': property 'pivot': expected two numbers 'x,y', got 'middle'");
  }
  // An unknown property name is an error and isn't ignored.
  EXPECT_THROW(setNodeProperty(n, "colour", "#FFF"), SceneError);
}

// The node's chain of ancestors copied into a new scene, where nothing is kept yet: its world transform and rect are
// computed from scratch.
struct FreshCopy {
  FreshCopy(const Scene& of, const Node& node) : scene(registry, log, of.canvasSize(), of.scaleFactor()) {
    std::vector<const Node*> chain;
    // Walks up from the node and inserts at the front, so the chain ends up with the topmost
    // ancestor first. The root is left out because the new scene has its own, built with the same
    // canvas size and scale.
    for (const Node* n = &node; !n->isRoot(); n = n->parent()) chain.insert(chain.begin(), n);
    Node* at = &scene.root();
    for (const Node* n : chain) {
      at = &at->createChild(n->name());
      // Values travel as text, so the exact comparisons in the test below rely on the text forms
      // giving back the same floats.
      for (std::string_view name : nodePropertyNames()) setNodeProperty(*at, name, nodePropertyText(*n, name));
    }
    copy = at;
  }
  ComponentRegistry registry;
  Log log;
  Scene scene;
  Node* copy = nullptr;
};

TEST_F(NodeTest, KeptLayoutFollowsEveryChangeAboveIt) {
  Node& outer = scene.root().createChild("outer");
  outer.setSizeDelta({600, 400});
  Node& inner = outer.createChild("inner");
  inner.setAnchorMin({0, 0});
  // Inner is stretched over part of outer, so a change of outer's size changes inner's as well,
  // and with it the place of leaf, which is pinned to inner's corner.
  inner.setAnchorMax({1, 0.5f});
  inner.setSizeDelta({-40, 0});
  inner.setLocalEulerAngles({0, 0, 15});
  Node& leaf = inner.createChild("leaf");
  leaf.setAnchorMin({1, 1});
  leaf.setAnchorMax({1, 1});
  leaf.setAnchoredPosition({-30, -10});
  Node& elsewhere = scene.root().createChild("elsewhere");
  elsewhere.setAnchoredPosition({-300, 500});
  elsewhere.setLocalEulerAngles({0, 40, 0});

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes pile up on the same tree and their order matters: inner is first moved to
  // "elsewhere", and from there the next case brings it back to outer with its place on screen
  // kept.
  const Case cases[] = {
      {"the grandparent moves",
       [&] {
         outer.setAnchoredPosition({120, -80});
       }},
      {"the grandparent grows (the stretched parent follows)",
       [&] {
         outer.setSizeDelta({800, 300});
       }},
      {"the grandparent turns and tilts",
       [&] {
         outer.setLocalEulerAngles({20, 0, -30});
       }},
      {"the parent's pivot moves",
       [&] {
         inner.setPivot({0, 1});
       }},
      {"the parent is scaled",
       [&] {
         inner.setLocalScale({1.5f, 0.5f, 1});
       }},
      {"the parent's anchors change",
       [&] {
         inner.setAnchorMax({0.5f, 1});
       }},
      {"the parent moves to another parent", [&] { inner.setParent(elsewhere); }},
      {"the parent moves keeping its place on screen", [&] { inner.setParent(outer, true); }},
      {"the screen's scale changes",
       [&] {
         scene.setCanvas({1080, 1920}, 0.5f);
       }},
      {"the node's own size changes",
       [&] {
         leaf.setSize({30, 70});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)leaf.worldTransform();  // kept before the change
    c.change();
    // Built after the change from the properties alone, so it shows what the kept layout of leaf
    // should now be.
    FreshCopy fresh(scene, leaf);
    // Compared exactly: a kept transform must equal the one computed anew from the same values,
    // not merely come close.
    EXPECT_EQ(leaf.worldTransform(), fresh.copy->worldTransform());
    EXPECT_EQ(leaf.rect(), fresh.copy->rect());
    expectNear(leaf.worldPosition(), fresh.copy->worldPosition());
  }
}

TEST_F(NodeTest, ChangesCountOnTheNodeAndTheSubtreesAboveIt) {
  Node& layer = scene.root().createChild("layer");
  Node& face = layer.createChild("face");
  Node& other = layer.createChild("other");
  Node& letter = face.createChild("letter");
  struct Revisions {
    std::uint64_t faceDrawing, faceSubtree, layerSubtree, otherSubtree;
  };
  // Returns a snapshot by value, so the revisions from before a change can be compared with those
  // after it.
  auto now = [&] {
    return Revisions{face.drawingRevision(), face.subtreeRevision(), layer.subtreeRevision(), other.subtreeRevision()};
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool faceDrawing, faceSubtree, layerSubtree;  // which revisions move
  };
  // Where the face stands, how it is turned and whether it is shown matter only to the layer that
  // contains it, so only the layer's subtree revision moves. The face's size and its views belong
  // to its own drawing, which counts for its subtree and the layer's too. A change below the face
  // leaves its own drawing revision alone.
  const Case cases[] = {
      {"the face moves: what its subtree shows stays",
       [&] {
         face.setAnchoredPosition({10, 0});
       },
       false, false, true},
      {"the face turns",
       [&] {
         face.setLocalEulerAngles({0, 0, 5});
       },
       false, false, true},
      {"the face is resized: its own drawing changes",
       [&] {
         face.setSizeDelta({50, 50});
       },
       true, true, true},
      {"a view on the face changes", [&] { face.markDrawingChanged(); }, true, true, true},
      {"a letter below the face moves",
       [&] {
         letter.setAnchoredPosition({3, 3});
       },
       false, true, true},
      {"the face is hidden", [&] { face.setActive(false); }, false, false, true},
      {"the face comes back", [&] { face.setActive(true); }, false, false, true},
      {"the face goes on top of its sibling", [&] { face.setAsLastSibling(); }, false, false, true},
      {"a child is added to the face", [&] { face.createChild("new"); }, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Revisions before = now();
    const std::uint64_t counter = scene.changeCounter();
    c.change();
    const Revisions after = now();
    // The scene's counter must grow in every case, whichever revisions the change touches.
    EXPECT_GT(scene.changeCounter(), counter);
    // Tests only whether the revision moved, so a change may raise it by more than one.
    EXPECT_EQ(after.faceDrawing != before.faceDrawing, c.faceDrawing);
    EXPECT_EQ(after.faceSubtree != before.faceSubtree, c.faceSubtree);
    EXPECT_EQ(after.layerSubtree != before.layerSubtree, c.layerSubtree);
    EXPECT_EQ(after.otherSubtree, before.otherSubtree) << "a sibling's subtree is not touched";
  }

  // Setting what is already there counts nothing.
  const std::uint64_t counter = scene.changeCounter();
  face.setAnchoredPosition(face.anchoredPosition());
  face.setSizeDelta(face.sizeDelta());
  face.setActive(true);
  // The cases above left the face shown and last among its siblings, so this call and the one
  // before it ask for what already holds.
  face.setAsLastSibling();
  EXPECT_EQ(scene.changeCounter(), counter);

  // A destroyed child counts when it goes, at the end of the frame.
  scene.destroy(letter);
  // Read after destroy() was called, so the difference found below must come from
  // processDestroyed().
  const std::uint64_t faceSubtree = face.subtreeRevision();
  scene.processDestroyed();
  EXPECT_NE(face.subtreeRevision(), faceSubtree);
  EXPECT_NE(face.id(), layer.id());
}

}  // namespace
}  // namespace letrova
