/*
 * A small screen is loaded from markup, dumped to JSON, and the JSON is compared with what the
 * markup set. The dump of the root covers the whole tree through nested children arrays, while a
 * second dump starts at a single deep node. Registration has to come before loading, because the
 * markup names the component type.
 */
#include "platform/driver/SceneDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/screen/ScreenLoader.h"

namespace letrova {
namespace {

class Tag : public Component {
 public:
  std::string text;
  int count = 0;
  Color tint;
  NodeRef other;
  static void bind(ClassBuilder<Tag>& b) {
    b.field("text", &Tag::text).field("count", &Tag::count).field("tint", &Tag::tint).field("other", &Tag::other);
  }
};

// Neither registered nor given a bind, so its dump must still list the component, with an empty
// fields object.
class Unlisted : public Component {};

TEST(SceneDumpTest, ShowsNamesFlagsRectsComponentsAndChildren) {
  ComponentRegistry registry;
  registry.registerComponent<Tag>("Tag");
  Log log;
  // Screen pixels are twice the canvas units.
  Scene scene(registry, log, {540, 960}, 2.0f);
  ScreenLoader(scene, "").loadText(R"x(<screen>
  <node name="Panel" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
    <node name="Box" anchorMin="0,0" anchorMax="0,0" pivot="0,0" anchoredPosition="10,20" sizeDelta="100,50">
      <Tag text="hi" count="3" tint="#FF0000" other="/Panel/Off"/>
    </node>
    <node name="Off" active="false"><node name="Inner"/></node>
  </node>
</screen>)x",
                                   scene.root());
  // Added after loading, so it comes second in the component list, behind the Tag from the markup.
  scene.find("Panel/Box")->addComponent<Unlisted>();

  const Json all = dumpSubtree(scene.root());
  // Paths are relative to the root, so the root's own path is empty and no other path starts with
  // a slash.
  EXPECT_EQ(all["path"], "");
  ASSERT_EQ(all["children"].size(), 1u);
  const Json& panel = all["children"][0];
  EXPECT_EQ(panel["name"], "Panel");
  ASSERT_EQ(panel["children"].size(), 2u);

  const Json& box = panel["children"][0];
  EXPECT_EQ(box["path"], "Panel/Box");
  EXPECT_EQ(box["activeSelf"], true);
  EXPECT_EQ(box["activeInHierarchy"], true);
  EXPECT_EQ(box["rect"]["anchoredPosition"], Json::array({10.0, 20.0}));
  EXPECT_EQ(box["rect"]["sizeDelta"], Json::array({100.0, 50.0}));
  EXPECT_EQ(box["rect"]["size"], Json::array({100.0, 50.0}));
  EXPECT_EQ(box["rect"]["localScale"], Json::array({1.0, 1.0, 1.0}));
  // The world box is in screen pixels: canvas units times the scale factor, origin bottom-left.
  EXPECT_EQ(box["rect"]["world"], (Json{{"x", 20.0}, {"y", 40.0}, {"width", 200.0}, {"height", 100.0}}));
  ASSERT_EQ(box["components"].size(), 2u);
  EXPECT_EQ(box["components"][0]["type"], "Tag");
  EXPECT_EQ(box["components"][0]["enabled"], true);
  // Fields are written in a normal form: the colour gains its alpha digits, and the node reference
  // becomes a path without the leading slash it had in the markup.
  EXPECT_EQ(box["components"][0]["fields"],
            (Json{{"text", "hi"}, {"count", 3}, {"tint", "#FF0000FF"}, {"other", "Panel/Off"}}));
  EXPECT_EQ(box["components"][1]["fields"], Json::object());
  EXPECT_TRUE(box["children"].empty());

  const Json inner = dumpSubtree(*scene.find("Panel/Off/Inner"));
  // Inner's own flag is on, but its parent Off is inactive, so only the hierarchy flag is false.
  EXPECT_EQ(inner["activeSelf"], true);
  EXPECT_EQ(inner["activeInHierarchy"], false);
}

}  // namespace
}  // namespace letrova
