// The names file read as a stream: line numbers, fields at tabs, line ends, and the lines it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/NamesReader.h"

namespace letrova {
namespace {

// One line as the reader reported it. The defaulted comparison covers number, fields and problem,
// so whole lists can be compared at once.
struct Seen {
  std::uint64_t number;
  std::vector<std::string> fields;
  std::string problem;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Collects refused lines along with good ones. The same NamesLine is passed to next again and
// again, so its contents are copied out each time; this also shows that a refused line keeps no
// fields from the line before.
std::vector<Seen> readAll(const std::string& text) {
  std::istringstream in(text);
  NamesReader reader(in);
  std::vector<Seen> seen;
  NamesLine line;
  while (reader.next(line)) seen.push_back({line.number, line.fields, line.problem});
  return seen;
}

// GoogleTest finds this by the argument's type and prints readable lists on failure. The quotes
// make an empty field visible.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.number << ":[";
  for (const auto& f : s.fields) *os << "'" << f << "' ";
  *os << "] " << s.problem;
}

TEST(NamesReaderTest, LinesFieldsAndProblems) {
  // One character over the limit, against a name exactly at it: both sides of the border are
  // tested.
  const std::string tooLong(NamesReader::kMaxCharacters + 1, 'a');
  const std::string longest(NamesReader::kMaxCharacters, 'a');
  // 1,000 characters of two bytes each are still a name.
  std::string wide;
  for (std::size_t i = 0; i < NamesReader::kMaxCharacters; ++i) wide += "\xC3\xA9";
  // Some literals are split after a hex escape because the escape takes every hex digit that
  // follows: the A of Anna would otherwise become part of it.
  const struct {
    const char* what;
    std::string text;
    std::vector<Seen> expected;
  } cases[] = {
      {"plain lines, the last without a line end", "Anna\nBen", {{1, {"Anna"}, ""}, {2, {"Ben"}, ""}}},
      {"CRLF line ends and a byte-order mark",
       "\xEF\xBB\xBF"
       "Anna\r\nBen\r\n",
       {{1, {"Anna"}, ""}, {2, {"Ben"}, ""}}},
      {"tab-separated fields, an empty one kept", "Anna\t\tSmith\n", {{1, {"Anna", "", "Smith"}, ""}}},
      {"empty and blank lines are refused with their numbers",
       "Anna\n\n \t \nBen\n",
       {{1, {"Anna"}, ""}, {2, {}, "empty line"}, {3, {}, "empty line"}, {4, {"Ben"}, ""}}},
      {"invalid UTF-8: a stray byte, an overlong form, a surrogate",
       "\xFF"
       "Anna\n\xC0\xAF\n\xED\xA0\x80\nChlo\xC3\xA9\n",
       {{1, {}, "not valid UTF-8"}, {2, {}, "not valid UTF-8"}, {3, {}, "not valid UTF-8"}, {4, {"Chlo\xC3\xA9"}, ""}}},
      {"characters, not bytes, are counted",
       longest + "\n" + wide + "\n" + tooLong + "\n",
       {{1, {longest}, ""}, {2, {wide}, ""}, {3, {}, "longer than 1000 characters"}}},
      {"a huge line is refused and the next one read",
       std::string(1 << 20, 'x') + "\nBen\n",
       {{1, {}, "longer than 1000 characters"}, {2, {"Ben"}, ""}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(c.text), c.expected) << c.what;
    // A fresh stream, because counting reads from the start. Refused lines count as well: the case
    // with two blank lines gives 4, not 2.
    std::istringstream in(c.text);
    EXPECT_EQ(NamesReader::countLines(in), c.expected.size()) << c.what;
  }
}

// The empty middle field is skipped, so it adds no second space.
TEST(NamesReaderTest, NameJoinsTheFieldsWithSpaces) {
  NamesLine line;
  line.fields = {"Anna", "", "Smith"};
  EXPECT_EQ(line.name(), "Anna Smith");
}

}  // namespace
}  // namespace letrova
