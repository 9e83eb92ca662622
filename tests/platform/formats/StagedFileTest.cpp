/*
 * Checks that a file is replaced as a whole or not at all, and that the remains of interrupted
 * writes can be cleared away. Data goes to a staging file beside the target, and commit puts it in
 * the target's place; abandoning it or leaving scope first removes it. A process that is killed
 * does neither, so the sweep walks a folder tree and recognises such remains by name alone. The
 * two sides must therefore agree on the form of staging names.
 */
#include "platform/formats/StagedFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/formats/LeftoverSweep.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;

TEST(StagedFileTest, TheTargetChangesOnlyWhenTheWholeFileIsCommitted) {
  TempFolder folder;
  const auto target = folder / "bgimages.json";
  writeWholeFile(target, asBytes("earlier"));

  {
    StagedFile staged(target);
    staged.write(asBytes("new "));
    staged.write(asBytes("body"));
    EXPECT_EQ(readWholeText(target), "earlier") << "the target is not touched while the body arrives";
    // The text is read back through the path while staged is still open, so written bytes must
    // have reached the file by now.
    EXPECT_EQ(readWholeText(staged.stagingPath()), "new body");
    // Ties the writer to the sweep: if the staging name took another form, leftovers would stay
    // behind for good.
    EXPECT_TRUE(isStagingLeftover(staged.stagingPath().filename().string()));
    EXPECT_EQ(staged.size(), 8u);
    staged.commit();
    EXPECT_TRUE(staged.isCommitted());
    // Committing ends the object's use, and a later write is a programming error rather than an
    // IoError.
    EXPECT_THROW(staged.write(asBytes("x")), std::logic_error);
  }
  EXPECT_EQ(readWholeText(target), "new body");
  EXPECT_THAT(folder.listing(), ElementsAre("bgimages.json"));

  // Abandoned, explicitly or by going out of scope: the earlier content stays and no staging file is left.
  {
    StagedFile staged(target);
    staged.write(asBytes("partial"));
    // The second call must do nothing, as must the destructor that follows it.
    staged.abandon();
    staged.abandon();
  }
  { StagedFile(target).write(asBytes("partial")); }
  EXPECT_EQ(readWholeText(target), "new body");
  EXPECT_THAT(folder.listing(), ElementsAre("bgimages.json"));

  // A new file appears only at commit.
  const auto fresh = folder / "fresh.png";
  StagedFile staged(fresh);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // Committing without a write is valid and creates an empty file.
  staged.commit();
  EXPECT_EQ(readWholeText(fresh), "");
}

TEST(StagedFileTest, AFolderThatIsMissingIsNamedInTheError) {
  TempFolder folder;
  const auto target = folder / "NO_SUCH_FOLDER" / "a.json";
  try {
    // The missing folder is reported on construction, before any data is written.
    StagedFile staged(target);
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("NO_SUCH_FOLDER"));
  }
}

TEST(LeftoverSweepTest, RemovesWhatAKilledRunLeftAndNothingElse) {
  TempFolder folder;
  const auto root = folder.path();
  std::filesystem::create_directories(root / "BG_IMAGES");
  std::filesystem::create_directories(root / "TAMPLATES" / "love_1");
  std::filesystem::create_directories(root / "TAMPLATES" / ".love_2.unzip-Ab12Cd" / "inner");
  // A staging name is a dot, the target's name, a tag such as ".part-" and six letters or digits.
  // The look-alikes each miss one part: two have no tag or no leading dot, one has only three
  // characters at the end, and one has a "!" among its six.
  for (const char* name :
       {"BG_IMAGES/bg_1.png", "BG_IMAGES/.bg_2.png.part-x9Y8z7", "BG_IMAGES/.bg_3.png.tmp-000aaa",
        "TAMPLATES/love_1/item_data.xml", "TAMPLATES/.love_2.unzip-Ab12Cd/inner/a.png",
        // Look-alikes that are not the writers' names stay.
        "BG_IMAGES/.hidden", "BG_IMAGES/bg.part-abcdef", "BG_IMAGES/.bg.part-abc", "BG_IMAGES/.bg.part-abc!ef"}) {
    writeWholeFile(root / name, asBytes("x"));
  }
  // A link to a folder elsewhere is not walked: a staging name in what it points at is not the sweep's.
  TempFolder elsewhere;
  writeWholeFile(elsewhere.path() / ".other.png.tmp-aaaaaa", asBytes("x"));
  std::filesystem::create_directory_symlink(elsewhere.path(), root / "linked");

  // The trailing slash is there for the check on "//" below: the reported paths must not carry a
  // doubled separator.
  const SweepReport report = sweepStagingLeftovers(root.string() + "/");
  EXPECT_TRUE(report.failures.empty());
  // Two staging files and one staging folder; the folder goes with all it holds and counts once,
  // so inner/a.png is not listed separately.
  EXPECT_EQ(report.removed.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(elsewhere.path() / ".other.png.tmp-aaaaaa"));
  EXPECT_TRUE(std::filesystem::is_symlink(root / "linked"));
  std::filesystem::remove(root / "linked");  // the listing below would follow it
  for (const auto& removed : report.removed) EXPECT_EQ(removed.string().find("//"), std::string::npos) << removed;
  EXPECT_THAT(folder.listing(), ElementsAre("BG_IMAGES/", "BG_IMAGES/.bg.part-abc", "BG_IMAGES/.bg.part-abc!ef",
                                            "BG_IMAGES/.hidden", "BG_IMAGES/bg.part-abcdef", "BG_IMAGES/bg_1.png",
                                            "TAMPLATES/", "TAMPLATES/love_1/", "TAMPLATES/love_1/item_data.xml"));

  EXPECT_TRUE(sweepStagingLeftovers(root).removed.empty()) << "a second sweep finds nothing";
  // A root that does not exist gives an empty report instead of an exception.
  EXPECT_TRUE(sweepStagingLeftovers(root / "missing").removed.empty());
}

}  // namespace
}  // namespace letrova
