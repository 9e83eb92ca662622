// The screen description loader on any text, with a few component types that have a field of every kind and
// operations to bind to, and a screens folder holding files to include. Screens are our own files, so this guards
// against mistakes in them rather than against attacks. Beyond not crashing: a failure is a ScreenError and leaves
// nothing behind once the frame ends, and a success puts every node it reports under the parent
// and every field it set can be read back as text.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Event.h"
#include "platform/scene/FieldInfo.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/screen/ScreenLoader.h"

namespace letrova::fuzz {
namespace fs = std::filesystem;

namespace {

class Label : public Component {
 public:
  std::string text;
  bool bold = false;
  int size = 0;
  float weight = 0;
  Color color;
  std::vector<Color> palette;
  Vec2 offset;
  Vec3 turn;
  std::vector<std::string> pictures;

  void setText(std::string value) { text = std::move(value); }
  void paint(Color c, std::vector<Color> more, float alpha, bool on) {
    color = c;
    palette = std::move(more);
    weight = alpha;
    bold = on;
  }
  void resize(int value) { size = value; }

  static void bind(ClassBuilder<Label>& b) {
    b.field("text", &Label::text)
        .field("bold", &Label::bold)
        .field("size", &Label::size)
        .field("weight", &Label::weight)
        .field("color", &Label::color)
        .field("palette", &Label::palette)
        .field("offset", &Label::offset)
        .field("turn", &Label::turn)
        .field("pictures", &Label::pictures);
    b.operation("setText", &Label::setText, {"value"});
    b.operation("paint", &Label::paint);
    b.operation("resize", &Label::resize, {"value"});
  }
};

class Holder : public Component {
 public:
  NodeRef target;
  Ref<Label> label;
  std::vector<NodeRef> items;
  std::vector<Ref<Label>> labels;
  Event<> clicked;
  Event<> changed;

  static void bind(ClassBuilder<Holder>& b) {
    b.field("target", &Holder::target)
        .field("label", &Holder::label)
        .field("items", &Holder::items)
        .field("labels", &Holder::labels)
        .field("clicked", &Holder::clicked)
        .field("changed", &Holder::changed);
  }
};

struct World {
  ComponentRegistry registry;
  Log log;
  fs::path screens;

  World() {
    registry.registerComponent<Label>("Label");
    registry.registerComponent<Holder>("Holder");
    log.setSink([](LogLevel, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "letrova-fuzz-screens-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "a private temporary folder can be made");
    screens = pattern;
    write("part.xml", R"(<screen><node name="Part"><Label text="part"/></node></screen>)");
    write("panels/panel.xml", R"(<screen><node name="Panel"><include file="../part.xml"/>)"
                              R"(<Holder target="Part" label="Part"/></node></screen>)");
    write("loop.xml", R"(<screen><include file="loop.xml"/></screen>)");
  }

  void write(const std::string& name, const std::string& text) {
    fs::create_directories((screens / name).parent_path());
    std::ofstream(screens / name) << text;
  }
};

World& world() {
  // Never destroyed, so that the exit handler can still remove the folder.
  static World* made = [] {
    auto* w = new World();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(world().screens, ignored);
    });
    return w;
  }();
  return *made;
}

// Reads every field of every component below node as text and as JSON, as the driver and its dump do.
void readFields(const ComponentRegistry& registry, const Node& node) {
  for (const Component* component : node.components()) {
    for (const FieldInfo& field : registry.typeOf(*component)->fields()) {
      (void)registry.fieldText(*component, field.name());
    }
    (void)registry.fieldsJson(*component);
  }
  for (const Node* child : node.children()) readFields(registry, *child);
}

}  // namespace

// One input, as LLVMFuzzerTestOneInput below hands it over.
int fuzzOne(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  Scene scene(w.registry, w.log);
  ScreenLoader loader(scene, w.screens);
  try {
    const std::vector<Node*> made = loader.loadText(asText(data, size), scene.root(), "fuzz.xml");
    check(static_cast<int>(made.size()) == scene.root().childCount(), "every node made is under the parent");
    readFields(w.registry, scene.root());
  } catch (const ScreenError& error) {
    note(error.what());
    check(!error.file().empty() && error.line() >= 0, "a screen error names the file");
    scene.processDestroyed();
    check(scene.root().childCount() == 0, "a failed load leaves no node after the frame");
  }
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
