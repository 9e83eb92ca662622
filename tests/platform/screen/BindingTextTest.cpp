/*
 * Checks how binding text is split into calls with a target path, component, operation and
 * arguments, and which message a malformed text raises.
 */
#include "platform/screen/BindingText.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneError.h"

namespace letrova {
namespace {

TEST(BindingTextTest, ReadsCallsArgumentsQuotesAndEscapes) {
  // The semicolon and parenthesis inside quotes separate nothing. An operation without parentheses
  // passes the event's arguments on; empty parentheses pass none.
  const std::vector<BindingCall> calls = parseBindingText(
      R"x( /A/B:Panel.open(1, "x, y; z)", "say \"hi\" \\ ok", "") ;..:Slider.setValue ; .:Panel.close() )x");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].targetPath, "/A/B");
  EXPECT_EQ(calls[0].component, "Panel");
  EXPECT_EQ(calls[0].operation, "open");
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"1", "x, y; z)", "say \"hi\" \\ ok", ""}));
  EXPECT_FALSE(calls[0].passEventArguments);
  EXPECT_EQ(calls[1].targetPath, "..");
  EXPECT_TRUE(calls[1].passEventArguments);
  EXPECT_TRUE(calls[1].arguments.empty());
  EXPECT_EQ(calls[2].operation, "close");
  EXPECT_FALSE(calls[2].passEventArguments);
  EXPECT_TRUE(calls[2].arguments.empty());
  EXPECT_TRUE(parseBindingText("  ").empty());
}

TEST(BindingTextTest, RejectsMalformedCalls) {
  // Each problem is a fragment looked for in the message, so the wording around it may change. An
  // empty argument is refused between bare commas, though a quoted "" is accepted above.
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"A:Panel.open(1", "missing ')'"},
      {"A:Panel.open(\"x)", "unterminated quote"},
      {"A:Panel.open(1,,2)", "empty argument"},
      {"A:Panel.open(1);;B:Panel.open()", "empty call"},
      {"A:Panel.open() x", "expected ';' between calls"},
      {"A:Panel", "lacks COMPONENT.OPERATION"},
      {"Panel.open()", "lacks TARGET:COMPONENT.OPERATION"},
      {":Panel.open()", "no target path"},
      {"A:Pa-nel.open()", "not a component name"},
      {"A:Panel.open(\"a\\n\")", "only \\\" and \\\\ may follow"},
      {"A:Panel.open(a\"b\")", "a quote may only open an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseBindingText(c.text);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace letrova
