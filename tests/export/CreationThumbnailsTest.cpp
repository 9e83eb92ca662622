// The shared thumbnail cache of the creations list: names, the URI and time checks, stale thumbnails made again,
// broken pictures. The loads run here on the test's thread, which the cache counts as its UI thread.
#include "export/CreationThumbnails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/formats/FileIo.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/gfx/Texture.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

// Every byte is 90, alpha included, since the tests look only at sizes and text chunks. The cast
// comes first so that the product is computed in size_t and not in int.
Bytes picture(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 90);
  return gfx::Texture::fromPixels(width, height, std::move(rgba))->encodePng();
}

// The value of the first text chunk with this key. A missing key gives "(none)", so a comparison
// fails with a readable difference.
std::string textOf(const fs::path& png, const std::string& key) {
  for (const auto& [k, v] : gfx::PngEncoder::readText(readWholeFile(png))) {
    if (k == key) return v;
  }
  return "(none)";
}

TEST(CreationThumbnailsTest, NamesAreTheMd5OfTheEscapedFileUri) {
  const struct {
    const char* path;
    const char* uri;
    const char* name;  // computed apart, with Python's hashlib
  } cases[] = {
      {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png", "c6ee772d9e49320e97ec29a7eb5b1697.png"},
      {"/tmp/my album/a.png", "file:///tmp/my%20album/a.png", "5efd53448ec0485fcdce4e73b9286fec.png"},
  };
  // Nothing is loaded through this cache: the names follow from the folder and the path alone.
  const CreationThumbnails cache("/cache/thumbnails/normal");
  for (const auto& c : cases) {
    EXPECT_EQ(CreationThumbnails::fileUri(c.path), c.uri);
    EXPECT_EQ(cache.thumbnailPath(c.path), fs::path("/cache/thumbnails/normal") / c.name) << c.path;
  }
  // Escaping works on UTF-8 bytes, so one accented letter becomes two escapes (%C3%A9). A bare #
  // or ? would end the path part of the URI.
  EXPECT_EQ(CreationThumbnails::fileUri("/a/\xc3\xa9t\xc3\xa9#1?.png"), "file:///a/%C3%A9t%C3%A9%231%3F.png");
}

class CreationThumbnailsCacheTest : public ::testing::Test {
 protected:
  CreationThumbnailsCacheTest() {
    fs::create_directories(root.path() / "album");
    writeWholeFile(source, picture(1080, 1920));
  }
  // Declared first because the paths below are built from it, and the cache from the folder. The
  // constructor's body runs after these initialisers, so it can already use them.
  testing::TempFolder root;
  // Not created by the fixture: the folder has to come into being through the cache.
  fs::path folder = root.path() / "cache/thumbnails/normal";
  fs::path source = root.path() / "album/Letrova_2024_01_01_00_00_00_000.png";
  CreationThumbnails cache{folder};
};

TEST_F(CreationThumbnailsCacheTest, AThumbnailIsMadeOnceWithItsUriAndTimeAndThenRead) {
  const gfx::TexturePtr made = cache.load(source);
  // The longer side shrinks to 128: 1920 / 15 = 128, and 1080 / 15 = 72.
  EXPECT_EQ(made->width(), 72);
  EXPECT_EQ(made->height(), 128);
  const fs::path kept = cache.thumbnailPath(source);
  ASSERT_TRUE(fs::is_regular_file(kept));
  EXPECT_EQ(textOf(kept, "Thumb::URI"), CreationThumbnails::fileUri(source));
  // The stamp is in whole seconds of the system clock. The file clock may count from another
  // epoch, hence the conversion before the cast.
  EXPECT_EQ(textOf(kept, "Thumb::MTime"),
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::file_clock::to_sys(fs::last_write_time(source)).time_since_epoch())
                               .count()));
  const gfx::TexturePtr onDisk = gfx::Texture::loadFile(kept);
  EXPECT_EQ(onDisk->width(), 72);
  EXPECT_EQ(onDisk->height(), 128);
  // Nothing else is left in the cache folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  const gfx::TexturePtr read = cache.load(source);
  EXPECT_EQ(read->width(), 72);
  EXPECT_EQ(cache.fullDecodes(), 1);
  EXPECT_EQ(cache.cacheReads(), 1);
}

// A thumbnail that does not match its picture is made again, and the cache then holds the new one.
TEST_F(CreationThumbnailsCacheTest, AStaleOrForeignThumbnailIsMadeAgain) {
  const fs::path other = root.path() / "album/other.png";
  // Sized apart from the source on purpose: if its thumbnail were taken for the source's, the
  // height below would be 20 and not 128.
  writeWholeFile(other, picture(40, 20));
  const struct {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"the picture changed later", [&] { fs::last_write_time(source, fs::last_write_time(source) + std::chrono::hours(1)); }},
      {"another picture's thumbnail under this name",
       [&] {
         // This load may decode the other picture and raise the counter, so the loop reads the
         // counter only after spoiling.
         cache.load(other);
         fs::copy_file(cache.thumbnailPath(other), cache.thumbnailPath(source), fs::copy_options::overwrite_existing);
       }},
      {"no text chunks", [&] { writeWholeFile(cache.thumbnailPath(source), picture(72, 128)); }},
      {"not a picture", [&] { writeWholeFile(cache.thumbnailPath(source), asBytes("broken")); }},
  };
  for (const auto& c : cases) {
    // Puts a valid thumbnail in place first, so that each case spoils exactly one thing.
    cache.load(source);
    c.spoil();
    const int decodes = cache.fullDecodes();
    const gfx::TexturePtr again = cache.load(source);
    EXPECT_EQ(cache.fullDecodes(), decodes + 1) << c.what;
    EXPECT_EQ(again->height(), 128) << c.what;
    EXPECT_EQ(textOf(cache.thumbnailPath(source), "Thumb::URI"), CreationThumbnails::fileUri(source)) << c.what;
    // A remade thumbnail that was returned but not stored would be decoded again here, and the
    // count of cache reads would stay the same.
    const int reads = cache.cacheReads();
    cache.load(source);
    EXPECT_EQ(cache.cacheReads(), reads + 1) << c.what << ": the new thumbnail is used";
  }
}

TEST_F(CreationThumbnailsCacheTest, ABrokenPictureGivesNoThumbnailAndASmallOneIsNotEnlarged) {
  Bytes truncated = picture(64, 64);
  truncated.resize(truncated.size() / 2);
  const fs::path broken = root.path() / "album/broken.png";
  // Both contents go to the same path in turn, and neither failure may leave a file in the cache.
  for (const Bytes& bytes : {truncated, Bytes{0x89, 0x50, 0x4e, 0x47, 0x0d}}) {
    writeWholeFile(broken, bytes);
    EXPECT_ANY_THROW(cache.load(broken));
    EXPECT_FALSE(fs::exists(cache.thumbnailPath(broken)));
  }
  EXPECT_ANY_THROW(cache.load(root.path() / "album/missing.png"));

  const fs::path small = root.path() / "album/small.png";
  writeWholeFile(small, picture(40, 20));
  const gfx::TexturePtr thumbnail = cache.load(small);
  // 40 x 20 already fits within 128, so the size is kept.
  EXPECT_EQ(thumbnail->width(), 40);
  EXPECT_EQ(thumbnail->height(), 20);
  EXPECT_EQ(cache.fullDecodesOnUiThread(), cache.fullDecodes());  // this test's thread made them
}

}  // namespace
}  // namespace letrova
