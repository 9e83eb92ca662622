// A composed component: parts added from elsewhere contribute fields and operations by name, get their lifecycle
// after the component's own, are copied by clone() and own their tasks through the component.

#include "platform/scene/ComponentPart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/scene/App.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Task.h"

namespace letrova {
namespace {

// Hub and its parts reach the running test's list through this pointer. It is null outside a
// fixture, and note() then drops the entry.
std::vector<std::string>* journal = nullptr;
void note(const std::string& entry) {
  if (journal) journal->push_back(entry);
}

class Hub : public ComposedComponent {
 public:
  std::string title;
  static void bind(ClassBuilder<Hub>& b) { b.field("title", &Hub::title); }

 protected:
  // The note is written before the base class is called, so "hub created" can stand ahead of every
  // entry from a part, as the lifecycle test expects.
  void onCreated() override {
    note("hub created");
    ComposedComponent::onCreated();
  }
};

class Counter : public ComponentPart {
 public:
  int count = 0;
  NodeRef target;
  void add(int n) { count += n; }
  // A coroutine that adds one to count after each awaited frame. It touches the part through this
  // every time it resumes, so it must not run on once the part is gone. With frames at 0 it leaves
  // count alone.
  Task countFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await nextFrame();
      ++count;
    }
  }
  // The order of these calls sets the member order the registry reports: title from Hub is field
  // 0, count is 1 and target is 2. The texts in braces name the parameters of each operation.
  static void bind(PartBuilder<Hub, Counter>& b) {
    b.field("count", &Counter::count).field("target", &Counter::target);
    b.operation("add", &Counter::add, {"n"}).operation("countFrames", &Counter::countFrames, {"frames"});
  }

 protected:
  void onCreated() override { note("counter created"); }
  void onDestroyed() override { note("counter destroyed"); }
};

class Failing : public ComponentPart {
 protected:
  // Notes before it throws, so the journal proves the callback was reached even though it failed.
  void onCreated() override {
    note("failing created");
    throw SceneError("no folder");
  }
};

class Last : public ComponentPart {
 protected:
  void onCreated() override { note("last created"); }
};

class ComponentPartTest : public ::testing::Test {
 protected:
  // Hub has to be registered before Counter is added to it, because addPart() throws for a
  // composed type the registry doesn't know.
  ComponentPartTest() {
    journal = &entries;
    app.registry().registerComponent<Hub>("Hub");
    app.registry().addPart<Hub, Counter>();
  }
  // This body runs before the members are destroyed, and app goes before entries. Anything noted
  // while app is torn down is therefore dropped.
  ~ComponentPartTest() override { journal = nullptr; }

  // Going through the registry is what gives the Hub its parts; one built directly has none. The
  // cast holds because the name "Hub" is registered for this very type.
  Hub& makeHub(Node& on) { return static_cast<Hub&>(app.registry().addComponent(on, "Hub")); }

  std::vector<std::string> entries;
  App app;
};

TEST_F(ComponentPartTest, PartFieldsAndOperationsAreTheComponentsByName) {
  Node& node = app.root().createChild("controller");
  Node& other = app.root().createChild("other");
  Hub& hub = makeHub(node);
  const ComponentRegistry& r = app.registry();

  // Mixes access by name with direct access to show that both reach the same part: count is set to
  // 4 as text, add brings it to 7, and 7 is read back both ways.
  r.setField(hub, "count", "4");
  hub.part<Counter>().target = other;
  r.invokeText(hub, "add", {"3"});
  EXPECT_EQ(hub.part<Counter>().count, 7);
  EXPECT_EQ(hub.part<Counter>().target.get(), &other);
  EXPECT_EQ(r.fieldText(hub, "count"), "7");
  EXPECT_EQ(r.fieldsJson(hub).size(), 3u) << "title, count and target";

  // A wrong argument is reported like any operation's, naming the parameter.
  try {
    r.invokeText(hub, "add", {"many"});
    FAIL() << "a text that is no integer must fail";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("n"), std::string::npos) << e.what();
  }
}

// The registry keeps, for every member, the part that declared it and the file of that bind: what the listing of
// the controller's owners is made from.
TEST_F(ComponentPartTest, EachMemberRecordsThePartAndTheFileThatDeclaredIt) {
  const ComponentType& type = app.registry().require("Hub");
  const auto fromThisFile = [](const ComponentType::Declaration& d) {
    return std::string_view(d.file).ends_with("ComponentPartTest.cpp");
  };
  ASSERT_EQ(type.fields().size(), 3u);
  EXPECT_EQ(type.fieldDeclaration(0).part, "") << "title is the component's own";
  for (std::size_t i = 1; i < 3; ++i) {
    // The expected text is the qualified type name with its namespaces, so renaming Counter or
    // moving it to another namespace means changing these strings too.
    EXPECT_EQ(type.fieldDeclaration(i).part, "letrova::(anonymous namespace)::Counter") << type.fields()[i].name();
  }
  ASSERT_EQ(type.operations().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(type.operationDeclaration(i).part, "letrova::(anonymous namespace)::Counter");
    EXPECT_TRUE(fromThisFile(type.operationDeclaration(i))) << type.operationDeclaration(i).file;
  }
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(fromThisFile(type.fieldDeclaration(i))) << type.fieldDeclaration(i).file;
}

TEST_F(ComponentPartTest, CloneGivesTheCopyItsOwnPartsWithTheValuesCopied) {
  Node& prototype = app.root().createChild("prototype");
  Node& inside = prototype.createChild("inside");
  Hub& original = makeHub(prototype);
  original.part<Counter>().count = 5;
  // The target lies inside the cloned subtree, which is the case in which the copy's reference
  // must point to its own "inside" and not to the original's.
  original.part<Counter>().target = inside;

  Node& copy = clone(prototype, app.root());
  Hub& copied = *copy.getComponent<Hub>();
  ASSERT_NE(&copied.part<Counter>(), &original.part<Counter>());
  EXPECT_EQ(copied.part<Counter>().count, 5);
  EXPECT_EQ(copied.part<Counter>().target.get(), copy.find("inside")) << "a reference inside is redirected";
  // Changing the copy to 6 must leave the original at 5, which shows that the two parts share no
  // state.
  copied.part<Counter>().add(1);
  EXPECT_EQ(original.part<Counter>().count, 5);
}

TEST_F(ComponentPartTest, LifecycleRunsAfterTheComponentsOwnInOrderAndAFailingPartStopsOnlyItself) {
  // Counter was added in the fixture's constructor, so the parts now stand in the order Counter,
  // Failing, Last. Both are added before makeHub() so that the new Hub gets them.
  app.registry().addPart<Hub, Failing>();
  app.registry().addPart<Hub, Last>();
  std::string logged;
  app.log().setSink([&](LogLevel, std::string_view m) { logged += std::string(m) + "\n"; });

  Node& node = app.root().createChild("controller");
  makeHub(node);
  EXPECT_EQ(entries, (std::vector<std::string>{"hub created", "counter created", "failing created", "last created"}));
  EXPECT_NE(logged.find("Hub part"), std::string::npos) << logged;
  EXPECT_NE(logged.find("no folder"), std::string::npos) << logged;
  EXPECT_NE(logged.find("'controller'"), std::string::npos) << logged;

  // The part hears of its end by the time the next step is over. Only Counter notes its
  // destruction, so its entry is the last one whatever the order in which the parts go.
  destroy(node);
  app.step();
  EXPECT_EQ(entries.back(), "counter destroyed");
}

TEST_F(ComponentPartTest, ATaskStartedByNameBelongsToTheComponent) {
  Node& node = app.root().createChild("controller");
  Hub& hub = makeHub(node);
  // 100 frames are far more than the five steps this test runs, so the task is still waiting when
  // its component is destroyed.
  app.registry().invokeText(hub, "countFrames", {"100"});
  app.step();
  app.step();
  const int counted = hub.part<Counter>().count;
  // Only a lower bound is checked, so the test doesn't depend on which step first resumes the
  // task.
  EXPECT_GE(counted, 1);
  // Destroying the component ends the task with it (the task would otherwise touch the freed part).
  destroy(node);
  app.step();
  app.step();
  app.step();
  EXPECT_EQ(entries.back(), "counter destroyed");
}

TEST_F(ComponentPartTest, RegistrationMistakesAreErrors) {
  // A registry of its own, because the fixture's already holds Hub with Counter. The extra
  // parentheses below keep the comma between the template arguments from splitting the macro's
  // argument.
  ComponentRegistry r;
  EXPECT_THROW((r.addPart<Hub, Counter>()), SceneError) << "the composed type must be registered first";
  r.registerComponent<Hub>("Hub");
  r.addPart<Hub, Counter>();
  EXPECT_THROW((r.addPart<Hub, Counter>()), SceneError) << "a part is added once";

  // A component made without the registry has no parts; asking for one says what to do.
  Hub bare;
  // The two lookups differ when the part is absent: findPart() returns null, while part() throws.
  EXPECT_EQ(bare.findPart<Counter>(), nullptr);
  try {
    bare.part<Counter>();
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("addPart"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace letrova
