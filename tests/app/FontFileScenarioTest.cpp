// A font from a file, through the executable and tests/app/scripts/font-file.txt and font-list.txt: "Add font" with
// a picked font file lists it below the item, sets it on the selected text and copies it into the app's font
// folder; a file that is no font changes nothing; the saved creation's draft keeps the font; the next start lists
// it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/formats/FileIo.h"
#include "tests/app/ScenarioRun.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

class FontFileScenarioTest : public ScenarioRun {
 protected:
  FontFileScenarioTest() : ScenarioRun({"font-file.txt", "font-list.txt"}) {
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", folder / "MyFont.ttf");
    writeWholeFile(folder / "NotAFont.ttf", asBytes("this is text, not a font"));
  }
  static std::string fontOf(const Json& layers) {
    return fields(find(find(layers, "Sophia"), "MainText"), "TextView")["font"];
  }
};

TEST_F(FontFileScenarioTest, AFontFileIsListedAppliedKeptInTheDraftAndListedAgainOnTheNextStart) {
  const Result r = run();
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const Json added = dump("fonts-added.json");
  const std::vector<std::string> names = childNames(added);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "AddFont");
  EXPECT_EQ(names[1], "File_MyFont.ttf") << "right below Add font";
  EXPECT_EQ(fields(child(added, "File_MyFont.ttf"), "Toggle")["isOn"], true);
  EXPECT_EQ(fontOf(dump("layers-added.json")), "MyFont.ttf") << "set on the selected text";
  const fs::path data = folder / ".home/.local/share/letrova/cacheFile";
  EXPECT_EQ(readWholeFile(data / "FONTS/FILES/MyFont.ttf"), readWholeFile(folder / "MyFont.ttf"));

  EXPECT_EQ(childNames(dump("fonts-refused.json")), names) << "no item for a file that is no font";
  EXPECT_EQ(fontOf(dump("layers-refused.json")), "MyFont.ttf");
  EXPECT_FALSE(fs::exists(data / "FONTS/FILES/NotAFont.ttf"));
  EXPECT_NE(r.err.find("NotAFont.ttf"), std::string::npos) << "the refusal is logged, naming the file";

  // The draft holds the font as a package of its folder.
  bool kept = false;
  for (const auto& draft : fs::directory_iterator(data / "DRAFTS"))
    kept = kept || fs::is_regular_file(draft.path() / "MyFont.ttf_andri");
  EXPECT_TRUE(kept);

  const Result next = runScript("font-list.txt");
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const std::vector<std::string> again = childNames(dump("fonts-next-start.json"));
  ASSERT_GE(again.size(), 2u);
  EXPECT_EQ(again[1], "File_MyFont.ttf") << "listed from then on";
}

}  // namespace
}  // namespace letrova::test
