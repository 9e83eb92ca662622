/*
 * Loads small XML screen descriptions into a scene and checks the nodes, field values, references
 * and event bindings that come out, and the errors that broken ones give. Three test components do
 * the observing: one holds plain values, one logs the operations called on it, and one notes what
 * its references led to while its lifecycle calls ran. The fixture registers them by name before a
 * test loads anything and gives each test its own temporary folder. A load that throws is turned
 * into a returned error, so a table of mistakes can run through the same checks.
 */
#include "platform/screen/ScreenLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Event.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

class Label : public Component {
 public:
  std::string text;
  Color color;
  int size = 0;
  float weight = 0;
  bool bold = false;
  Vec2 offset;
  std::vector<Color> palette;

  static void bind(ClassBuilder<Label>& b) {
    // The unknown-field case in the error table expects these names in this order, so adding or
    // moving a field changes the message it must match.
    b.field("text", &Label::text)
        .field("color", &Label::color)
        .field("size", &Label::size)
        .field("weight", &Label::weight)
        .field("bold", &Label::bold)
        .field("offset", &Label::offset)
        .field("palette", &Label::palette);
  }
};

class Counter : public Component {
 public:
  std::vector<std::string> calls;
  void add(int n, std::string what) { calls.push_back("add " + std::to_string(n) + " " + what); }
  // Covers a colour, a list, a float and a bool in one call. Of the list only the size is logged:
  // a red, two more colours, 0.5 and true give "paint #FF0000FF 2 0.5 on".
  void paint(Color c, std::vector<Color> more, float alpha, bool on) {
    calls.push_back("paint " + c.toHex() + " " + std::to_string(more.size()) + " " + formatFloat(alpha) +
                    (on ? " on" : " off"));
  }
  void setLevel(float level) { calls.push_back("level " + formatFloat(level)); }
  static void bind(ClassBuilder<Counter>& b) {
    // The parameter names given here appear in the messages about wrong arguments, as in 'add(int
    // n, string what)'.
    b.operation("add", &Counter::add, {"n", "what"});
    b.operation("paint", &Counter::paint);
    b.operation("setLevel", &Counter::setLevel);
  }
};

// Holds one reference of each kind, and notes what its lifecycle calls saw of them.
class Holder : public Component {
 public:
  NodeRef target;
  Ref<Label> label;
  std::vector<NodeRef> items;
  std::vector<Ref<Label>> labels;
  Event<> clicked;

  std::string seenWhenCreated;
  std::string seenWhenShown;

  static void bind(ClassBuilder<Holder>& b) {
    b.field("target", &Holder::target)
        .field("label", &Holder::label)
        .field("items", &Holder::items)
        .field("labels", &Holder::labels)
        .field("clicked", &Holder::clicked);
  }

 protected:
  // The references are read during the call itself, because looking at them after the load could
  // not tell whether they were already resolved when the component started.
  void onCreated() override { seenWhenCreated = describe(); }
  void onShown() override { seenWhenShown = describe(); }

 private:
  // Joins the target's path, the label's text and the item count, with "none" for an unset
  // reference: target B, label text "b" and two items give "B | b | 2".
  std::string describe() const {
    return (target ? target->path() : "none") + " | " + (label ? label->text : "none") + " | " +
           std::to_string(items.size());
  }
};

// Members are built in the order they are declared, so registry and log must stand above scene,
// and scene and folder above loader. The components are registered in the constructor body, when
// loader already exists but nothing has been loaded yet.
class ScreenLoaderTest : public ::testing::Test {
 protected:
  ScreenLoaderTest() {
    registry.registerComponent<Label>("Label");
    registry.registerComponent<Counter>("Counter");
    registry.registerComponent<Holder>("Holder");
  }
  ~ScreenLoaderTest() override { fs::remove_all(folder); }

  void writeFile(const std::string& name, const std::string& text) {
    fs::create_directories((folder / name).parent_path());
    // The stream is a temporary: it closes and writes out its buffer at the end of this statement,
    // so a load that follows reads the whole text.
    std::ofstream(folder / name) << text;
  }

  std::vector<Node*> load(const std::string& xml) { return loader.loadText(xml, scene.root(), "test.xml"); }

  // The message of the ScreenError that loading xml throws.
  ScreenError loadError(const std::string& xml) {
    try {
      load(xml);
    } catch (const ScreenError& e) {
      return e;
    }
    // A load that unexpectedly succeeds is recorded as a failure without ending the test; the
    // placeholder returned below lets the caller go on to the next case.
    ADD_FAILURE() << "no ScreenError for:\n" << xml;
    return ScreenError("", 0, "", "");
  }

  Node& at(const char* path) {
    Node* n = scene.find(path);
    // GoogleTest reports the exception as a failure of the running test, so callers can use the
    // returned reference without a check of their own.
    if (!n) throw std::runtime_error(std::string("no node ") + path);
    return *n;
  }

  ComponentRegistry registry;
  Log log;
  Scene scene{registry, log};
  fs::path folder = makeFolder();
  ScreenLoader loader{scene, folder};

 private:
  // mkdtemp overwrites the six X with characters that make the name unique and creates the folder,
  // which is why it gets a writable string. The pointer it returns leads into pattern, and the
  // path copies the text before pattern goes away.
  static fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "letrova-screen-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }
};

TEST_F(ScreenLoaderTest, BuildsNodesWithTheirRectsAndFillsValueFieldsByName) {
  const std::vector<Node*> made = load(R"x(
<screen>
  <node name="Home" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0" pivot="0,1" raycastTarget="true">
    <node name="Title" anchoredPosition="10,-20" sizeDelta="300,80" localScale="2,2,1" localEulerAngles="0,0,45">
      <Label text="Hello, &quot;you&quot;" color="#FF000080" size="42" weight="1.5" bold="true" offset="3,4"
             palette="#FF0000,#00FF00FF"/>
    </node>
  </node>
  <node name="Editing" active="false"/>
</screen>)x");

  // Only the two top-level nodes are returned, in file order; Title is reached through its parent.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0], &at("Home"));
  EXPECT_EQ(made[1], &at("Editing"));
  EXPECT_EQ(at("Home").anchorMax(), (Vec2{1, 1}));
  EXPECT_EQ(at("Home").sizeDelta(), (Vec2{0, 0}));
  EXPECT_EQ(at("Home").pivot(), (Vec2{0, 1}));
  EXPECT_TRUE(at("Home").raycastTarget());
  EXPECT_FALSE(at("Editing").activeSelf());

  Node& title = at("Home/Title");
  EXPECT_EQ(title.anchoredPosition(), (Vec2{10, -20}));
  EXPECT_EQ(title.sizeDelta(), (Vec2{300, 80}));
  EXPECT_EQ(title.localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(title.localEulerAngles(), (Vec3{0, 0, 45}));
  // Attributes left out keep the node's defaults.
  EXPECT_EQ(title.anchorMin(), (Vec2{0.5f, 0.5f}));

  const Label* label = title.getComponent<Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Hello, \"you\"");
  // The last two hex digits are the alpha, 0x80 = 128. Colours of six digits are opaque, as the
  // first palette entry below shows.
  EXPECT_EQ(label->color, Color::fromBytes(255, 0, 0, 128));
  EXPECT_EQ(label->size, 42);
  EXPECT_FLOAT_EQ(label->weight, 1.5f);
  EXPECT_TRUE(label->bold);
  EXPECT_EQ(label->offset, (Vec2{3, 4}));
  EXPECT_EQ(label->palette, (std::vector<Color>{Color::fromBytes(255, 0, 0), Color::fromBytes(0, 255, 0)}));
}

// A leading slash starts at the scene root; other paths start at the node that carries the
// component. Seen from Panel/Controls, "." is that node, ".." is Panel and "../Stack/T1" goes up
// and down again. The targets stand later in the file than the component that names them, so paths
// can't be resolved while the elements are being read.
TEST_F(ScreenLoaderTest, ResolvesAbsoluteRelativeAndForwardReferencesAndLists) {
  load(R"x(
<screen>
  <node name="Panel">
    <node name="Controls">
      <Holder target="/Later/Deep" label="../Stack/T1" items="., .., ../Stack/T0, /Panel" labels="../Stack/T0,../Stack/T1"/>
    </node>
    <node name="Stack">
      <node name="T0"><Label text="zero"/></node>
      <node name="T1"><Label text="one"/></node>
    </node>
  </node>
  <node name="Later"><node name="Deep"/></node>
</screen>)x");

  const Holder* h = at("Panel/Controls").getComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->target.get(), &at("Later/Deep"));
  EXPECT_EQ(h->label.get(), at("Panel/Stack/T1").getComponent<Label>());
  // Duplicates are kept: ".." and "/Panel" lead to the same node, yet fill two entries.
  ASSERT_EQ(h->items.size(), 4u);
  EXPECT_EQ(h->items[0].get(), &at("Panel/Controls"));
  EXPECT_EQ(h->items[1].get(), &at("Panel"));
  EXPECT_EQ(h->items[2].get(), &at("Panel/Stack/T0"));
  EXPECT_EQ(h->items[3].get(), &at("Panel"));
  ASSERT_EQ(h->labels.size(), 2u);
  EXPECT_EQ(h->labels[0]->text, "zero");
  EXPECT_EQ(h->labels[1]->text, "one");
}

// B comes after A in the file, so A's component would see no target and no label if it were
// started as soon as its own element was read.
TEST_F(ScreenLoaderTest, LifecycleStartsOnlyAfterTheWholeFileIsBuiltAndResolved) {
  load(R"x(
<screen>
  <node name="A"><Holder target="/B" label="/B" items="/B,/B"/></node>
  <node name="B"><Label text="b"/></node>
  <node name="Hidden" active="false"><Holder target="/A"/></node>
</screen>)x");

  const Holder& shown = *at("A").getComponent<Holder>();
  EXPECT_EQ(shown.seenWhenCreated, "B | b | 2");
  EXPECT_EQ(shown.seenWhenShown, "B | b | 2");
  EXPECT_TRUE(shown.isShown());
  // On an inactive node the component is still created, with its references filled, but not shown.
  // It has a target and nothing else, hence "A | none | 0".
  const Holder& hidden = *at("Hidden").getComponent<Holder>();
  EXPECT_EQ(hidden.seenWhenCreated, "A | none | 0");
  EXPECT_FALSE(hidden.isShown());
}

TEST_F(ScreenLoaderTest, EventBindingsInvokeOperationsWithTheirArguments) {
  load(R"x(
<screen>
  <node name="Target"><Counter/></node>
  <node name="Button">
    <Holder clicked="/Target:Counter.add(3, &quot;a, b&quot;); ../Target:Counter.paint(#FF0000, &quot;#00FF00,#0000FF&quot;, 0.5, true); Self:Counter.add(-1,  spaced text )"/>
    <node name="Self"><Counter/></node>
  </node>
  <node name="Slider"><Holder clicked="/Target:Counter.setLevel"/></node>
</screen>)x");

  // One fire runs all three calls, which the attribute separates by semicolons. Commas inside
  // quotes do not split arguments: "a, b" stays one string, and the quoted colours arrive as one
  // list of two. Unquoted text is trimmed, so "  spaced text " becomes "spaced text".
  at("Button").getComponent<Holder>()->clicked.fire();
  EXPECT_EQ(at("Target").getComponent<Counter>()->calls,
            (std::vector<std::string>{"add 3 a, b", "paint #FF0000FF 2 0.5 on"}));
  EXPECT_EQ(at("Button/Self").getComponent<Counter>()->calls, (std::vector<std::string>{"add -1 spaced text"}));

  // Without parentheses the call receives the arguments the event fires with.
  at("Slider").getComponent<Holder>()->clicked.fireWith({0.25f});
  EXPECT_EQ(at("Target").getComponent<Counter>()->calls.back(), "level 0.25");
}

TEST_F(ScreenLoaderTest, IncludesSpliceAnotherFileAndReferencesCrossFiles) {
  writeFile("parts/panel.xml", R"x(<screen>
  <node name="Panel"><Holder target="/Main/Title" label="/Main/Title"/></node>
  <include file="more.xml"/>
</screen>)x");
  writeFile("parts/more.xml", "<screen><node name=\"More\"/></screen>");
  writeFile("main.xml", R"x(<screen>
  <node name="Main">
    <node name="Title"><Label text="t"/></node>
    <include file="parts/panel.xml"/>
  </node>
  <include file="parts/more.xml"/>
</screen>)x");

  const std::vector<Node*> made = loader.loadFile("main.xml", scene.root());
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1], &at("More"));
  // Title, then Panel and More, which take the place of the include element. The path "more.xml"
  // inside parts/panel.xml finds parts/more.xml, so an include is looked up from the folder of the
  // file that contains it. Including one file twice is allowed and makes a separate node each
  // time.
  EXPECT_EQ(at("Main").childCount(), 3);
  EXPECT_EQ(at("Main").child(1).name(), "Panel");
  EXPECT_EQ(at("Main").child(2).name(), "More");
  EXPECT_EQ(at("Main/Panel").getComponent<Holder>()->label->text, "t");
}

// Relative paths work as usual below the given parent, but absolute ones still start at the scene
// root: from A, "../B" and "/Host/B" name the same node, and a plain "/B" would not.
TEST_F(ScreenLoaderTest, LoadsUnderAGivenParentAndPathsAreSeenFromThere) {
  Node& host = scene.root().createChild("Host");
  const std::vector<Node*> made = loader.loadText(R"x(<screen>
  <node name="A"><Holder target="../B" label="/Host/B"/></node>
  <node name="B"><Label text="b"/></node>
</screen>)x",
                                                  host, "inline");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->parent(), &host);
  EXPECT_EQ(at("Host/A").getComponent<Holder>()->target.get(), &at("Host/B"));
}

TEST_F(ScreenLoaderTest, AFailedLoadLeavesNothingBehindAndStartsNoComponent) {
  Node& kept = scene.root().createChild("Kept");
  try {
    load(R"x(<screen>
  <node name="A"><Holder target="/B"/></node>
  <node name="B"><node name="C"><Holder target="/A"/></node></node>
  <node name="D"><Holder target="/Missing"/></node>
</screen>)x");
    ADD_FAILURE() << "the broken reference loaded";
  } catch (const ScreenError&) {}
  // Until the end of the frame the nodes are still there, but none of their components was created or shown.
  ASSERT_NE(scene.find("B/C"), nullptr);
  const Holder& inner = *at("B/C").getComponent<Holder>();
  EXPECT_EQ(inner.seenWhenCreated, "");
  EXPECT_FALSE(inner.isShown());
  // Carries out the removal that otherwise waits for the end of the frame; only then is the child
  // made before the load the root's single child again.
  scene.processDestroyed();
  EXPECT_EQ(scene.root().childCount(), 1);
  EXPECT_EQ(&scene.root().child(0), &kept);
}

// One broken screen and the error it must give. The line counts from 1, and the node path names
// the innermost named node around the mistake, so a <node> without a name is reported under its
// parent. The problem text is searched for within the message, so a fragment is enough.
struct ErrorCase {
  const char* what;
  const char* xml;
  int line;
  const char* nodePath;
  const char* problem;
};

TEST_F(ScreenLoaderTest, MistakesNameTheFileTheLineAndTheNode) {
  const ErrorCase cases[] = {
      {"unknown component",
       "<screen>\n<node name=\"A\">\n  <node name=\"B\">\n    <Lable text=\"x\"/>\n</node></node></screen>", 4, "/A/B",
       "unknown component 'Lable'"},
      {"unknown field", "<screen>\n<node name=\"A\">\n  <Label txt=\"x\"/>\n</node></screen>", 3, "/A",
       "Label has no field 'txt' (its fields: text, color, size, weight, bold, offset, palette)"},
      {"wrong value type", "<screen>\n<node name=\"A\">\n\n  <Label size=\"big\"/>\n</node></screen>", 4, "/A",
       "Label field 'size' (int): expected an integer, got 'big'"},
      {"wrong colour", "<screen><node name=\"A\"><Label color=\"red\"/></node></screen>", 1, "/A",
       "Label field 'color' (color): expected a colour"},
      {"wrong node attribute value", "<screen>\n<node name=\"A\" pivot=\"0.5\"/></screen>", 2, "/A",
       "node attribute 'pivot': expected two numbers 'x,y', got '0.5'"},
      {"unknown node attribute", "<screen>\n<node name=\"A\" colour=\"1\"/></screen>", 2, "/A",
       "unknown node attribute 'colour'"},
      {"node without a name", "<screen>\n<node name=\"A\">\n<node/>\n</node></screen>", 3, "/A", "<node> needs a name"},
      {"broken absolute reference", "<screen>\n<node name=\"A\">\n  <Holder target=\"/A/Nope\"/>\n</node></screen>", 3,
       "/A", "Holder field 'target' (node): no node at '/A/Nope' (seen from '/A')"},
      {"broken relative reference in a list",
       "<screen>\n<node name=\"A\">\n  <node name=\"B\"/>\n  <Holder items=\"B, ../C\"/>\n</node></screen>", 4, "/A",
       "Holder field 'items' (node[]): no node at '../C' (seen from '/A')"},
      {"reference to a node without the component",
       "<screen>\n<node name=\"A\">\n  <Holder label=\".\"/>\n</node></screen>", 3, "/A",
       "Holder field 'label' (ref): node 'A' has no Label"},
      {"unknown operation",
       "<screen>\n<node name=\"A\"><Counter/>\n<Holder clicked=\".:Counter.ad(1, x)\"/></node></screen>", 3, "/A",
       "Holder field 'clicked' (event): unknown operation 'ad' of Counter (its operations: add, paint, setLevel)"},
      {"binding on a node without the component",
       "<screen>\n<node name=\"A\"><Holder clicked=\".:Counter.add(1, x)\"/></node></screen>", 2, "/A",
       "Holder field 'clicked' (event): node '/A' has no Counter"},
      {"binding with a wrong argument count",
       "<screen><node name=\"A\"><Counter/><Holder clicked=\".:Counter.add(1)\"/></node></screen>", 1, "/A",
       "operation 'add(int n, string what)' takes 2 arguments, the binding gives 1"},
      {"binding with a wrong argument type",
       "<screen><node name=\"A\"><Counter/><Holder clicked=\".:Counter.add(one, x)\"/></node></screen>", 1, "/A",
       "operation 'add(int n, string what)' argument 1: expected an integer, got 'one'"},
      {"binding syntax", "<screen><node name=\"A\"><Holder clicked=\"Counter.add(1)\"/></node></screen>", 1, "/A",
       "lacks TARGET:COMPONENT.OPERATION"},
      {"missing include", "<screen>\n<node name=\"A\">\n  <include file=\"nowhere.xml\"/>\n</node></screen>", 3, "/A",
       "include 'nowhere.xml': no such file"},
      {"include leaving the screens folder", "<screen>\n<include file=\"../outside.xml\"/></screen>", 2, "/",
       "include '../outside.xml' lies outside the screens folder"},
      {"malformed XML", "<screen>\n<node name=\"A\">\n<node name=\"B\">\n</screen>", 4, "", "XML: "},
      {"wrong root", "<screens/>", 1, "", "the root element must be <screen>, not <screens>"},
      {"text inside a node", "<screen>\n<node name=\"A\">hello</node></screen>", 2, "/A", "unexpected text 'hello'"},
      {"lines ended by CR LF", "<screen>\r\n<node name=\"A\">\r\n\r\n  <Label size=\"big\"/>\r\n</node></screen>", 4,
       "/A", "expected an integer, got 'big'"},
      {"lines ended by CR alone", "<screen>\r<node name=\"A\">\r\r  <Holder target=\"/A/Nope\"/>\r</node></screen>", 4,
       "/A", "no node at '/A/Nope'"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenError e = loadError(c.xml);
    EXPECT_EQ(e.file(), "test.xml");
    EXPECT_EQ(e.line(), c.line);
    EXPECT_EQ(e.nodePath(), c.nodePath);
    EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("test.xml:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
  }
}

TEST_F(ScreenLoaderTest, MistakesInsideAnIncludedFileNameThatFile) {
  writeFile("inner.xml", "<screen>\n  <node name=\"X\">\n    <Label size=\"1.5\"/>\n  </node>\n</screen>");
  writeFile("loop.xml", "<screen>\n  <include file=\"loop.xml\"/>\n</screen>");

  const ScreenError wrong = loadError("<screen><node name=\"Top\"><include file=\"inner.xml\"/></node></screen>");
  EXPECT_EQ(wrong.file(), (folder / "inner.xml").string());
  EXPECT_EQ(wrong.line(), 3);
  EXPECT_EQ(wrong.nodePath(), "/Top/X");

  try {
    loader.loadFile("loop.xml", scene.root());
    ADD_FAILURE() << "an include cycle loaded";
  } catch (const ScreenError& e) {
    // The cycle is reported at the include element that closes it, which stands on the second line
    // of loop.xml.
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(e.problem().find("includes itself"), std::string::npos) << e.what();
  }

  try {
    loader.loadFile("absent.xml", scene.root());
    ADD_FAILURE() << "a missing file loaded";
  } catch (const ScreenError& e) {
    EXPECT_EQ(e.file(), (folder / "absent.xml").string());
    // A file missing from loadFile is reported under its own path, whereas a missing include is
    // reported at the element that asks for it.
    EXPECT_NE(e.problem().find("cannot read"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace letrova
