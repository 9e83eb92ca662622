/*
 * Registers small component types and then works on them by name, as text or typed values: setting
 * and reading fields, calling operations and wiring events. Widget has a field of each supported
 * kind and operations that only record their calls, so a test can tell both what was converted and
 * whether anything ran. References given as text are node paths, which the fixture's context
 * resolves against its scene. The error tests compare whole messages, so the wording of registry
 * errors is fixed here and changing it means changing these expectations.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Event.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {
namespace {

// The component type that Widget's typed references point to. A node without one is what makes
// such a reference fail.
class Label : public Component {
 public:
  std::string text;
  static void bind(ClassBuilder<Label>& b) { b.field("text", &Label::text); }
};

class Widget : public Component {
 public:
  std::string title;
  bool visible = false;
  int count = 0;
  float weight = 0;
  Color tint;
  std::vector<Color> palette;
  Vec2 offset;
  Vec3 scale;
  std::vector<std::string> urls;
  NodeRef target;
  Ref<Label> label;
  std::vector<NodeRef> items;
  std::vector<Ref<Label>> labels;
  Event<> clicked;

  // Not registered in bind, so it does not show up among the fields. Each operation adds one line
  // with its converted arguments.
  std::vector<std::string> calls;
  void reset() { calls.push_back("reset"); }
  void addText(std::string more, int times) { calls.push_back("addText " + more + " x" + std::to_string(times)); }
  // Covers the argument kinds the other operations leave out. The list is recorded by its size
  // only, so "#FF0000,#0000FF" shows up as 2.
  void paint(Color c, const std::vector<Color>& more, float alpha, bool on) {
    calls.push_back("paint " + c.toHex() + " " + std::to_string(more.size()) + " " + formatFloat(alpha) +
                    (on ? " on" : " off"));
  }

  // A property: the setter clamps.
  int level() const { return m_level; }
  // Keeps the level within 0 to 10. Text set through the registry takes this path as well, so "42"
  // is stored as 10.
  void setLevel(int v) { m_level = std::clamp(v, 0, 10); }

  // The order of registration is the order in which fields are listed and written to JSON. The
  // property counts as a field: 14 fields and "level" make the 15 that a test expects.
  static void bind(ClassBuilder<Widget>& b) {
    b.field("title", &Widget::title)
        .field("visible", &Widget::visible)
        .field("count", &Widget::count)
        .field("weight", &Widget::weight)
        .field("tint", &Widget::tint)
        .field("palette", &Widget::palette)
        .field("offset", &Widget::offset)
        .field("scale", &Widget::scale)
        .field("urls", &Widget::urls)
        .field("target", &Widget::target)
        .field("label", &Widget::label)
        .field("items", &Widget::items)
        .field("labels", &Widget::labels)
        .field("clicked", &Widget::clicked)
        .property("level", &Widget::level, &Widget::setLevel);
    b.operation("reset", &Widget::reset);
    // Parameter names are given here because C++ does not keep them. Signatures and error messages
    // use these names, so they are part of the expected texts.
    b.operation("addText", &Widget::addText, {"more", "times"});
    b.operation("paint", &Widget::paint, {"colour", "more", "alpha", "on"});
  }

 private:
  int m_level = 0;
};

class FancyWidget : public Widget {
 public:
  std::string extra;
  static void bind(ClassBuilder<FancyWidget>& b) {
    // Has to come first: it takes over Widget's 15 fields and its operations, so "extra" lands at
    // index 15.
    b.inherit<Widget>();
    b.field("extra", &FancyWidget::extra);
  }
};

class ComponentRegistryTest : public ::testing::Test {
 protected:
  ComponentRegistryTest() {
    registry.registerComponent<Label>("Label");
    registry.registerComponent<Widget>("Widget");
    registry.registerComponent<FancyWidget>("FancyWidget");
    screen = &scene.root().createChild("screen");
    // addComponent returns the component by its base type, so the cast is needed to reach Widget's
    // own members.
    widget = dynamic_cast<Widget*>(&registry.addComponent(*screen, "Widget"));
    Node& a = screen->createChild("a");
    labelA = &a.addComponent<Label>();
    Node& b = screen->createChild("b");
    labelB = &b.addComponent<Label>();
    // Without this callback a path cannot be turned into a node, and setting a reference from text
    // fails with "no path resolver".
    context.resolveNode = [this](std::string_view path) { return scene.find(path); };
  }

  // The message of the SceneError that f throws, or "" when it throws none.
  template <class F>
  static std::string errorOf(F f) {
    try {
      f();
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }

  ComponentRegistry registry;
  Log log;
  Scene scene{registry, log};
  Node* screen = nullptr;
  Widget* widget = nullptr;
  Label* labelA = nullptr;
  Label* labelB = nullptr;
  TextContext context;
};

TEST_F(ComponentRegistryTest, ListsTypesFieldsAndOperations) {
  const ComponentType& type = registry.require("Widget");
  ASSERT_EQ(type.fields().size(), 15u);
  EXPECT_EQ(type.fields()[0].name(), "title");
  EXPECT_EQ(registry.describe(*type.field("label")), "ref<Label>");
  EXPECT_EQ(registry.describe(*type.field("labels")), "ref<Label>[]");
  EXPECT_EQ(registry.describe(*type.field("items")), "node[]");
  EXPECT_EQ(type.operation("addText")->signature(), "addText(string more, int times)");
  // Compares addresses: the lookup by name and the lookup by component must lead to the same type
  // object.
  EXPECT_EQ(registry.typeOf(*widget), &type);
  EXPECT_EQ(registry.componentOn(*screen, "Widget"), widget);
  EXPECT_EQ(registry.componentOn(*screen, "Label"), nullptr);
  EXPECT_EQ(registry.nameOf(*widget), "Widget");
  EXPECT_EQ(registry.find("Nope"), nullptr);
  EXPECT_EQ(errorOf([&] { registry.require("Nope"); }), "unknown component type 'Nope'");
  // Neither a name nor a type can be registered twice. The second call uses a free name, so there
  // it is the type that is refused.
  EXPECT_NE(errorOf([&] { registry.registerComponent<Label>("Label"); }), "");
  EXPECT_NE(errorOf([&] { registry.registerComponent<Label>("OtherName"); }), "");

  const ComponentType& fancy = registry.require("FancyWidget");
  EXPECT_EQ(fancy.fields().size(), 16u) << "inherited fields come first";
  EXPECT_EQ(fancy.fields()[15].name(), "extra");
  ASSERT_NE(fancy.operation("paint"), nullptr);
}

TEST_F(ComponentRegistryTest, SetsEveryFieldTypeFromTextAndWritesItBack) {
  struct Case {
    const char* field;
    const char* text;
    const char* writtenBack;
  };
  // The third column is the normal form and not always the input: spaces after commas go, colours
  // become upper case and gain their alpha, and "True" becomes "true".
  const Case cases[] = {
      {"title", "Hello, world", "Hello, world"},
      {"visible", "True", "true"},
      {"count", "-12", "-12"},
      {"weight", "2.5", "2.5"},
      {"tint", "#ff000080", "#FF000080"},
      {"palette", "#FF0000, #00FF00FF", "#FF0000FF,#00FF00FF"},
      {"offset", "1.5, -2", "1.5,-2"},
      {"scale", "1,2,3", "1,2,3"},
      {"urls", R"(["a,b", "c"])", R"(["a,b","c"])"},
      {"target", "screen/a", "screen/a"},
      {"label", "screen/b", "screen/b"},
      {"items", "screen/a, screen/b", "screen/a,screen/b"},
      {"labels", "screen/b,screen/a", "screen/b,screen/a"},
      {"level", "42", "10"},  // through the clamping setter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    registry.setField(*widget, c.field, c.text, context);
    EXPECT_EQ(registry.fieldText(*widget, c.field), c.writtenBack);
  }
  // The text named only a node, and the registry found the Label on it. The list keeps the order
  // of the text, so labelA, from "screen/a", is second.
  EXPECT_EQ(widget->label.get(), labelB);
  ASSERT_EQ(widget->labels.size(), 2u);
  EXPECT_EQ(widget->labels[1].get(), labelA);
  EXPECT_EQ(widget->target.get(), scene.find("screen/a"));

  const Json json = registry.fieldsJson(*widget);
  EXPECT_EQ(json["count"], -12);
  EXPECT_EQ(json["offset"], Json::array({1.5, -2.0}));
  // References are written to JSON as paths, the same form that setField accepts.
  EXPECT_EQ(json["labels"], Json::array({"screen/b", "screen/a"}));
  EXPECT_EQ(json.begin().key(), "title") << "registration order";
  registry.setField(*widget, "target", "", context);
  // A reference without a target is written as JSON null, so the key stays present.
  EXPECT_TRUE(registry.fieldsJson(*widget)["target"].is_null());
}

TEST_F(ComponentRegistryTest, FieldErrorsNameNodeTypeAndField) {
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  // Each message starts with the component type and the node's path. For a bad value it goes on
  // with the field, its kind and the reason. "screen" does exist, but carries a Widget and no
  // Label, so that case differs from the missing path above it.
  const Case cases[] = {
      {"count", "many", "Widget on 'screen': field 'count' (int): expected an integer, got 'many'"},
      {"tint", "red", "Widget on 'screen': field 'tint' (color): expected a colour #RRGGBB or #RRGGBBAA, got 'red'"},
      {"offset", "1", "Widget on 'screen': field 'offset' (vec2): expected two numbers 'x,y', got '1'"},
      {"target", "screen/zzz", "Widget on 'screen': field 'target' (node): no node at path 'screen/zzz'"},
      {"label", "screen", "Widget on 'screen': field 'label' (ref): node 'screen' has no Label"},
      {"colour", "#FFF", "Widget on 'screen': unknown field 'colour'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { registry.setField(*widget, c.field, c.text, context); }), c.message);
  }
  // No context is passed here, so the path, valid though it is, has nothing to resolve it.
  EXPECT_NE(errorOf([&] { registry.setField(*widget, "target", "screen/a"); }).find("no path resolver"),
            std::string::npos);
  EXPECT_EQ(errorOf([&] { registry.setField(*labelA, "nope", "1"); }), "Label on 'screen/a': unknown field 'nope'");
  const FieldInfo& count = registry.field(*widget, "count");
  // A typed set does not convert: a float is refused for an int field even though C++ would narrow
  // it silently. The message names no node, because it comes from the field and not from the
  // registry.
  EXPECT_EQ(errorOf([&] { count.set(*widget, 1.5f); }), "field 'count' holds int, not float");
  count.set(*widget, 7);
  EXPECT_EQ(count.get<int>(*widget), 7);
}

TEST_F(ComponentRegistryTest, InvokesOperationsWithTextOrTypedArguments) {
  registry.invokeText(*widget, "reset", {});
  registry.invokeText(*widget, "addText", {"hi", "3"});
  // Typed and text arguments can be mixed in one call; the 2 is passed on as an int.
  registry.invoke(*widget, "addText", {"typed", 2});
  registry.invokeText(*widget, "paint", {"#00FF00", "#FF0000,#0000FF", "0.5", "true"});
  // The int 1 is widened to the float alpha, and the single colour becomes a list of one, hence "1
  // 1 off" in the record.
  registry.invoke(*widget, "paint",
                  {Color{1, 0, 0, 1}, Color{0, 0, 0, 1}, 1, false});  // int for float, one colour for a list
  EXPECT_EQ(widget->calls, (std::vector<std::string>{"reset", "addText hi x3", "addText typed x2",
                                                     "paint #00FF00FF 2 0.5 on", "paint #FF0000FF 1 1 off"}));
}

TEST_F(ComponentRegistryTest, OperationErrorsNameTheOperationAndTheArgument) {
  struct Case {
    std::vector<Argument> args;
    const char* operation;
    const char* message;
  };
  // The number of arguments is checked first, then each argument by its position, counted from 1.
  // Text is parsed, so "three" fails as text, while the typed 1.5 is refused for an int and not
  // rounded.
  const Case cases[] = {
      {{"x"}, "addText", "Widget on 'screen': operation 'addText(string more, int times)' takes 2 arguments, got 1"},
      {{"x", "three"},
       "addText",
       "Widget on 'screen': operation 'addText' argument 2 'times': expected an integer, got 'three'"},
      {{"x", 1.5f},
       "addText",
       "Widget on 'screen': operation 'addText' argument 2 'times': expected int, got float 1.5"},
      {{"#12", Color{}, 1, true},
       "paint",
       "Widget on 'screen': operation 'paint' argument 1 'colour': expected a colour #RRGGBB or #RRGGBBAA, got '#12'"},
      {{true}, "reset", "Widget on 'screen': operation 'reset()' takes 0 arguments, got 1"},
      {{}, "explode", "Widget on 'screen': unknown operation 'explode'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { registry.invoke(*widget, c.operation, c.args); }), c.message);
  }
  EXPECT_TRUE(widget->calls.empty()) << "nothing is called when an argument is wrong";
}

TEST_F(ComponentRegistryTest, EventListenersCallOperationsByName) {
  // Each listener names a node, a component type on it and an operation. "arguments" may be left
  // out, as for reset, which takes none.
  const std::string text = R"([{"target": "screen", "component": "Widget", "operation": "addText",
                               "arguments": ["clicked", "1"]},
                              {"target": "screen", "component": "Widget", "operation": "reset"}])";
  registry.setField(*widget, "clicked", text, context);
  int callbacks = 0;
  widget->clicked.subscribe([&] { ++callbacks; });
  // One fire reaches both kinds of receiver: the listeners named in the text and the callback
  // subscribed in code.
  widget->clicked.fire();
  EXPECT_EQ(widget->calls, (std::vector<std::string>{"addText clicked x1", "reset"}));
  EXPECT_EQ(callbacks, 1);
  const Json dumped = registry.fieldsJson(*widget)["clicked"];
  EXPECT_EQ(dumped[0]["target"], "screen");
  EXPECT_EQ(dumped[0]["arguments"], Json::array({"clicked", "1"}));

  // Replaces the list of named listeners with an empty one. The next fire reaches the callback
  // alone, which brings its count to 2.
  registry.setField(*widget, "clicked", "[]", context);
  widget->clicked.fire();
  EXPECT_EQ(callbacks, 2) << "setting the field keeps the callbacks from code";
  // The operation's name is checked when the field is set, so a misspelt one fails here and not
  // when the event fires.
  EXPECT_NE(errorOf([&] {
              registry.setField(*widget, "clicked",
                                R"([{"target": "screen", "component": "Widget", "operation": "nope"}])", context);
            }).find("Widget has no operation 'nope'"),
            std::string::npos);
}

}  // namespace
}  // namespace letrova
