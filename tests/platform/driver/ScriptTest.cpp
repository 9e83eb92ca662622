/*
 * Feeds literal script texts to Script::parse and checks what comes back: the words of each
 * command with the line it stood on, or a DriverError that carries the file name, the line and the
 * problem. One test covers accepted text, the other covers quoting that must be refused.
 */
#include "platform/driver/Script.h"

#include <gtest/gtest.h>

#include "platform/driver/DriverError.h"

namespace letrova {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptTest, SplitsWordsQuotesEscapesAndComments) {
  const Script script = Script::parse(
      "# a comment line\n"
      "\n"
      "  frames 3   # wait a little\n"
      "invoke /A/B Label.paint #FF0000 \"#00FF00,#0000FF\" 0.5\r\n"
      "type \"say \\\"hi\\\"\\n\\tback\\\\slash\" \"\"\n"
      "tap\t/Home/Save#1\n"
      "   #indented comment\n",
      "s.txt", "/tmp");
  ASSERT_EQ(script.commands.size(), 4u);
  EXPECT_EQ(script.commands[0].line, 3);
  EXPECT_EQ(script.commands[0].words, (Words{"frames", "3"}));
  EXPECT_EQ(script.commands[1].line, 4);
  EXPECT_EQ(script.commands[1].words, (Words{"invoke", "/A/B", "Label.paint", "#FF0000", "#00FF00,#0000FF", "0.5"}));
  // An empty pair of quotes is still a word, so this command has three.
  EXPECT_EQ(script.commands[2].words, (Words{"type", "say \"hi\"\n\tback\\slash", ""}));
  EXPECT_EQ(script.commands[3].line, 6);
  EXPECT_EQ(script.commands[3].words, (Words{"tap", "/Home/Save#1"}));
  EXPECT_EQ(script.name, "s.txt");
}

TEST(ScriptTest, QuotingMistakesNameTheLine) {
  const struct {
    const char* text;
    int line;
    const char* problem;
  } cases[] = {
      {"frames 1\ntype \"open", 2, "unterminated quote"},
      {"frames 1\n\ntype \"a\\qb\"", 3, "unknown escape '\\q'"},
      {"type \"a\"b", 1, "a closing quote must end its word"},
      {"type a\"b\"", 1, "a quote may only open a word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Script::parse(c.text, "bad.txt", "/tmp");
      ADD_FAILURE() << "accepted";
    } catch (const DriverError& e) {
      EXPECT_EQ(e.file(), "bad.txt");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace letrova
