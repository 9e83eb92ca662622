/*
 * Clones a prototype row and checks what the copy receives: structure, layout, registered field
 * values and references. The fixture builds the row with a Holder whose references point partly
 * inside the row and partly at a node elsewhere, since clone() has to redirect the first kind and
 * keep the second. Recorder components write lifecycle calls to the journal, and Holder notes what
 * it could see in onCreated, which together show when fields are filled in relation to the hooks.
 * The last tests clone a row into its own subtree and clone a component type the registry does not
 * know.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Event.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "tests/platform/scene/Recorder.h"

namespace letrova {
namespace {

using test::Journal;
using test::Recorder;

// Gives typed references something to point at. Its text tells the icon, the label and the far tag
// apart.
class Tag : public Component {
 public:
  std::string text;
  static void bind(ClassBuilder<Tag>& b) { b.field("text", &Tag::text); }
};

// Holds one field of every reference kind, a value, and a member that is not registered.
class Holder : public Component {
 public:
  NodeRef inside;
  NodeRef outside;
  NodeRef self;
  Ref<Tag> tag;
  Ref<Tag> outsideTag;
  std::vector<NodeRef> items;
  std::vector<Ref<Tag>> tags;
  Event<> clicked;
  Color tint;
  int notRegistered = 0;
  // What onCreated saw: the copied fields must already be there.
  std::string seenAtCreation;

  static void bind(ClassBuilder<Holder>& b) {
    b.field("inside", &Holder::inside)
        .field("outside", &Holder::outside)
        .field("self", &Holder::self)
        .field("tag", &Holder::tag)
        .field("outsideTag", &Holder::outsideTag)
        .field("items", &Holder::items)
        .field("tags", &Holder::tags)
        .field("clicked", &Holder::clicked)
        .field("tint", &Holder::tint);
  }

 protected:
  // Turns the reference into a path at once, because the test needs to know what was set at this
  // moment and not after clone() returned.
  void onCreated() override { seenAtCreation = inside ? inside->path() : "none"; }
};

class CloneTest : public ::testing::Test {
 protected:
  CloneTest() {
    registry.registerComponent<Tag>("Tag");
    registry.registerComponent<Holder>("Holder");
    registry.registerComponent<Recorder>("Recorder");
    // Recorders added without a journal of their own write here, including those that clone()
    // makes.
    Recorder::defaultJournal = &journal;
    // prototypes/row (inactive)          the prototype
    //   icon      Tag "icon"
    //   label     Tag "label"
    //   sub/deep
    // elsewhere   Tag "far"              outside the prototype
    Node& prototypes = scene.root().createChild("prototypes");
    row = &prototypes.createChild("row");
    // The row stays inactive, so its copies start inactive too, until a test activates the row.
    row->setActive(false);
    row->setAnchoredPosition({12, 34});
    row->setSizeDelta({300, 40});
    row->setLocalEulerAngles({0, 0, 15});
    Node& icon = row->createChild("icon");
    icon.setRaycastTarget(true);
    icon.addComponent<Tag>().text = "icon";
    row->createChild("label").addComponent<Tag>().text = "label";
    Node& deep = row->createChild("sub").createChild("deep");
    deep.setActive(false);
    elsewhere = &scene.root().createChild("elsewhere");
    elsewhere->addComponent<Tag>().text = "far";
    list = &scene.root().createChild("list");

    holder = &row->addComponent<Holder>();
    holder->inside = deep;
    holder->outside = *elsewhere;
    holder->self = *row;
    holder->tag = row->find("label")->getComponent<Tag>();
    holder->outsideTag = elsewhere->getComponent<Tag>();
    // One entry inside the row, one outside and one null: the copy must redirect the first, keep
    // the second and leave the third null without losing its place in the list.
    holder->items = {NodeRef(icon), NodeRef(*elsewhere), NodeRef()};
    holder->tags = {Ref<Tag>(icon.getComponent<Tag>()), Ref<Tag>(elsewhere->getComponent<Tag>())};
    // One listener by name and one callback from code. The copy is expected to have exactly one
    // listener, whose target is redirected to the copied icon.
    holder->clicked.addListener({Ref<Component>(icon.getComponent<Tag>()), "noop", {"1"}});
    holder->clicked.subscribe([] {});
    holder->tint = Color{0.25f, 0.5f, 0.75f, 1};
    holder->notRegistered = 7;
  }
  // The pointer is static and would otherwise still point at this fixture's journal in the next
  // test.
  ~CloneTest() override { Recorder::defaultJournal = nullptr; }

  Journal journal;
  // The registry and the log have to be declared above the scene, because members are initialised
  // in declaration order and the scene is built from both.
  ComponentRegistry registry;
  Log log;
  Scene scene{registry, log};
  Node* row = nullptr;
  Node* elsewhere = nullptr;
  Node* list = nullptr;
  Holder* holder = nullptr;
};

TEST_F(CloneTest, CopiesStructureLayoutAndFieldValues) {
  // Takes index 0, so that the copy's index 1 shows it was appended and not put first.
  list->createChild("existing");
  Node& copy = clone(*row, *list);
  EXPECT_EQ(copy.parent(), list);
  EXPECT_EQ(copy.siblingIndex(), 1) << "the copy is the last child";
  EXPECT_EQ(copy.name(), "row");
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.anchoredPosition(), (Vec2{12, 34}));
  EXPECT_EQ(copy.sizeDelta(), (Vec2{300, 40}));
  EXPECT_EQ(copy.localEulerAngles(), (Vec3{0, 0, 15}));
  ASSERT_EQ(copy.childCount(), 3);
  EXPECT_TRUE(copy.find("icon")->raycastTarget());
  EXPECT_FALSE(copy.find("sub/deep")->activeSelf());
  EXPECT_EQ(copy.find("label")->getComponent<Tag>()->text, "label");
  Holder* h = copy.getComponent<Holder>();
  ASSERT_NE(h, nullptr);
  // Guards the comparisons below: if the lookup returned the prototype's own holder, they would
  // pass without proving anything.
  ASSERT_NE(h, holder);
  EXPECT_EQ(h->tint, holder->tint);
  EXPECT_EQ(h->notRegistered, 0) << "only registered fields are copied";
}

TEST_F(CloneTest, RedirectsReferencesIntoTheCopyAndKeepsOthers) {
  Node& copy = clone(*row, *list);
  const Holder& h = *copy.getComponent<Holder>();
  Node* icon = copy.find("icon");
  EXPECT_EQ(h.inside.get(), copy.find("sub/deep"));
  EXPECT_EQ(h.self.get(), &copy);
  EXPECT_EQ(h.outside.get(), elsewhere);
  EXPECT_EQ(h.tag.get(), copy.find("label")->getComponent<Tag>());
  EXPECT_EQ(h.outsideTag.get(), elsewhere->getComponent<Tag>());
  ASSERT_EQ(h.items.size(), 3u);
  // The list keeps its order: index 0 was the prototype's icon and is now the copy's, while index
  // 1 still names the node outside.
  EXPECT_EQ(h.items[0].get(), icon);
  EXPECT_EQ(h.items[1].get(), elsewhere);
  EXPECT_EQ(h.items[2], nullptr);
  ASSERT_EQ(h.tags.size(), 2u);
  EXPECT_EQ(h.tags[0].get(), icon->getComponent<Tag>());
  EXPECT_EQ(h.tags[1].get(), elsewhere->getComponent<Tag>());
  ASSERT_EQ(h.clicked.listeners().size(), 1u);
  EXPECT_EQ(h.clicked.listeners()[0].target.get(), icon->getComponent<Tag>());
  EXPECT_EQ(h.clicked.listeners()[0].arguments, std::vector<std::string>{"1"});
  // The prototype is untouched.
  EXPECT_EQ(holder->inside.get(), row->find("sub/deep"));
}

TEST_F(CloneTest, CopiesAreCreatedWithTheirFieldsThenShownWhenActive) {
  Node& shownPart = row->createChild("shownPart");
  {
    // The label is set while the lifecycle is held, and the block ends the hold before the journal
    // is cleared.
    auto hold = scene.holdLifecycle();
    shownPart.addComponent<Recorder>().label = "rec";
  }
  journal.clear();
  Node& copy = clone(*row, *list);
  // The path starts at "list", so by the time onCreated ran the copy was already under its new
  // parent and the reference already redirected.
  EXPECT_EQ(copy.getComponent<Holder>()->seenAtCreation, "list/row/sub/deep");
  EXPECT_EQ(journal, (Journal{"rec:created"})) << "the copy is inactive like its prototype";
  journal.clear();
  copy.setActive(true);
  EXPECT_EQ(journal, (Journal{"rec:shown"}));
  journal.clear();
  row->setActive(true);
  clone(*row, *list);
  // The first entry belongs to the prototype's recorder, the other two to the one in the new copy.
  EXPECT_EQ(journal, (Journal{"rec:shown", "rec:created", "rec:shown"}))
      << "activating the prototype shows it; an active copy is created, then shown";
}

TEST_F(CloneTest, IntoItsOwnSubtreeCopiesOnce) {
  Node& target = *row->find("sub");
  // The target lies inside the tree being copied, so a copy that walked the live tree while adding
  // to it could meet itself. Afterwards the original sub holds "deep" and the copy, and the copied
  // sub holds "deep" alone.
  Node& copy = clone(*row, target);
  EXPECT_EQ(copy.parent(), &target);
  EXPECT_EQ(copy.find("sub")->childCount(), 1) << "the copy holds 'deep' only, not a copy of itself";
  EXPECT_EQ(copy.getComponent<Holder>()->inside.get(), copy.find("sub/deep"));
}

TEST_F(CloneTest, UnregisteredComponentFailsBeforeMakingAnything) {
  // A node accepts this type without asking the registry, but clone() needs the registry to
  // reproduce it.
  struct Unlisted : Component {};
  row->find("sub")->addComponent<Unlisted>();
  try {
    clone(*row, *list);
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("on 'prototypes/row/sub' is not registered"), std::string::npos) << e.what();
  }
  // The offending component sits below the row's root, yet not even the root was copied, so the
  // whole tree is checked before the first node is made.
  EXPECT_EQ(list->childCount(), 0);
}

}  // namespace
}  // namespace letrova
