/*
 * Checks how a FontCache finds, shares, remembers and lets go of fonts, and how Font loads or
 * refuses a file. Each test starts with a cache of its own, and most copy the installed default
 * font into a scratch folder under chosen names, then ask for it by name (find) or by path (load).
 * Comparing FontPtr values shows whether two requests gave one font. Fonts count as unused only
 * once the test has dropped its own pointers, so a reset comes before releaseUnused where an entry
 * should go.
 */
#include "platform/gfx/FontCache.h"

#include "platform/gfx/GfxError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/formats/FileIo.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace letrova::gfx {
namespace {

using ::testing::HasSubstr;

class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Within one process the name repeats, which works because TearDown empties it between tests.
    m_folder = std::filesystem::temp_directory_path() / ("letrova-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::filesystem::path m_folder;
};

TEST_F(FontCacheTest, FindsTheDefaultFontAndCachesByPath) {
  FontCache cache;
  FontPtr font = cache.defaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), "DejaVuSans.ttf");
  EXPECT_EQ(font->familyName(), "DejaVu Sans");
  EXPECT_FALSE(font->faceIsBold());
  EXPECT_EQ(cache.load(font->path()), font) << "the same file gives the same font";
  EXPECT_EQ(cache.find("DejaVuSans.ttf"), font);
  EXPECT_TRUE(cache.find("DejaVuSans-Bold.ttf")->faceIsBold());
  // The regular and the bold face: the repeated requests above added no entries.
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(FontCacheTest, OneFileNamedManyWaysIsOneFontAndAReleasedFontLoadsAgain) {
  FontCache cache;
  // Held to the end of the test, so this font is one of the entries in every size counted below.
  const FontPtr held = cache.defaultFont();
  std::filesystem::create_directories(m_folder / "sub");
  std::filesystem::copy_file(held->path(), m_folder / "Face.ttf");
  std::filesystem::create_symlink(m_folder / "Face.ttf", m_folder / "Link.ttf");
  FontPtr font = cache.load(m_folder / "Face.ttf");
  ASSERT_NE(font, nullptr);
  // The copy is a file of its own, so it makes a second entry beside the held font; its other
  // spellings and the link must not add a third.
  for (const std::filesystem::path& name : {m_folder / "Link.ttf", m_folder / "sub/../Face.ttf",
                                            m_folder / "./Face.ttf", m_folder / "Face.ttf", m_folder / "Link.ttf"}) {
    EXPECT_EQ(cache.load(name), font) << name;
  }
  EXPECT_EQ(cache.size(), 2u);
  // Drops the last pointer outside the cache; while it lived, releaseUnused would keep the entry.
  font.reset();
  cache.releaseUnused();
  EXPECT_EQ(cache.size(), 1u);
  FontPtr again = cache.load(m_folder / "Link.ttf");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(cache.size(), 2u) << "loaded anew, not a dangling entry";
  EXPECT_EQ(cache.load(m_folder / "Face.ttf"), again);
}

TEST_F(FontCacheTest, AddedFoldersComeFirstAndNamesCannotLeaveTheirFolder) {
  FontCache cache;
  const auto system = cache.defaultFont()->path();
  std::filesystem::copy_file(system, m_folder / "Custom.ttf");
  // Shares the default font's file name, so the folder of the font returned tells which one was
  // searched first.
  std::filesystem::copy_file(system, m_folder / "DejaVuSans.ttf");
  cache.addSearchFolder(m_folder);

  FontPtr custom = cache.find("Custom.ttf");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->name(), "Custom.ttf");
  EXPECT_EQ(cache.defaultFont()->path().parent_path(), m_folder) << "a folder added later is searched first";

  EXPECT_EQ(cache.find("NoSuchFont.ttf"), nullptr);
  // This path leads up and back down to a file that exists, so null means the name was refused,
  // not that nothing was there.
  EXPECT_EQ(cache.find("../" + m_folder.filename().string() + "/Custom.ttf"), nullptr);
  EXPECT_EQ(cache.find(system.string()), nullptr) << "an absolute path is not a file name";
  EXPECT_EQ(cache.find(""), nullptr);
}

// Laying out a text asks for its font each time: where a name or path led is remembered, not looked up again, until
// a folder is added in front or the font is let go.
TEST_F(FontCacheTest, WhereANameWasFoundIsRememberedUntilTheFoldersChangeOrTheFontGoes) {
  FontCache cache;
  const auto system = cache.defaultFont()->path();
  const auto first = m_folder / "first";
  const auto second = m_folder / "second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  std::filesystem::copy_file(system, first / "Custom.ttf");
  std::filesystem::copy_file(system, second / "Custom.ttf");
  cache.addSearchFolder(first);
  FontPtr found = cache.find("Custom.ttf");
  ASSERT_NE(found, nullptr);
  // With the file gone from disk, only a remembered answer can still give the font.
  std::filesystem::remove(first / "Custom.ttf");
  EXPECT_EQ(cache.find("Custom.ttf"), found) << "answered from what was found";
  EXPECT_EQ(cache.load(first / "Custom.ttf"), found) << "the path it was found at, too";

  cache.addSearchFolder(second);
  FontPtr again = cache.find("Custom.ttf");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->path().parent_path(), second) << "a folder added in front is searched again";

  // Both fonts must be let go, as either pointer would keep its entry alive through releaseUnused.
  found.reset();
  again.reset();
  cache.releaseUnused();
  std::filesystem::remove(second / "Custom.ttf");
  EXPECT_EQ(cache.find("Custom.ttf"), nullptr) << "a font let go is looked up afresh";
}

TEST_F(FontCacheTest, FilesThatAreNotFontsGiveErrorsNamingThem) {
  const auto notFont = m_folder / "broken.ttf";
  std::ofstream(notFont) << "this is not a font";
  const auto empty = m_folder / "empty.ttf";
  // Creates a file of zero bytes. The braces matter: with parentheses this would declare a
  // variable called empty.
  std::ofstream{empty};
  // The third path is never created, so it stands for a file that cannot be opened.
  for (const auto& [path, fault] : {std::pair{notFont, "not a usable TrueType or OpenType font"},
                                    std::pair{empty, "empty"}, std::pair{m_folder / "gone.ttf", "cannot open"}}) {
    try {
      (void)Font::loadFile(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const GfxError& error) {
      EXPECT_THAT(error.what(), HasSubstr(path.string()));
      EXPECT_THAT(error.what(), HasSubstr(fault));
    }
  }
  FontCache cache;
  cache.addSearchFolder(m_folder);
  EXPECT_THROW((void)cache.find("broken.ttf"), GfxError) << "a broken file is an error, not a missing font";
}

TEST_F(FontCacheTest, LoadsFontsFromMemoryUnderTheirAssetName) {
  FontCache cache;
  FontPtr font = Font::loadMemory(readWholeFile(cache.defaultFont()->path()), "Lobster");
  EXPECT_EQ(font->name(), "Lobster");
  EXPECT_TRUE(font->path().empty());
  EXPECT_FALSE(font->shape("Ab", 0, 2).empty());
}

TEST_F(FontCacheTest, ReleaseUnusedKeepsFontsStillHeld) {
  FontCache cache;
  // Only this font is held; the bold one's pointer is discarded at the end of its statement, which
  // leaves it unused.
  FontPtr held = cache.find("DejaVuSans.ttf");
  (void)cache.find("DejaVuSans-Bold.ttf");
  cache.releaseUnused();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.find("DejaVuSans.ttf"), held);
}

}  // namespace
}  // namespace letrova::gfx
