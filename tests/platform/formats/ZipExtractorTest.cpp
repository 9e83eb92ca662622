#include "platform/formats/ZipExtractor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "platform/formats/FileIo.h"
#include "Hex.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
#include "platform/formats/SafePath.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

using testing::TempFolder;

// Builds zip fixtures with libzip itself, including entries that an honest tool would never write.
class ZipBuilder {
 public:
  ZipBuilder& file(const std::string& name, const std::string& content, zip_int32_t method = ZIP_CM_DEFLATE,
                   zip_uint32_t unixMode = S_IFREG | 0644) {
    m_entries.push_back({name, content, method, unixMode, false});
    return *this;
  }
  ZipBuilder& folder(const std::string& name) {
    m_entries.push_back({name, "", ZIP_CM_STORE, S_IFDIR | 0755, true});
    return *this;
  }

  void write(const std::filesystem::path& path) const {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << "libzip error " << code;
    for (const Entry& entry : m_entries) {
      zip_int64_t index = -1;
      if (entry.folder) {
        index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
      } else {
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        ASSERT_NE(source, nullptr);
        index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) zip_source_free(source);
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.method, 0), 0);
      }
      ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
      ASSERT_EQ(zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 entry.unixMode << 16),
                0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
  }

 private:
  struct Entry {
    std::string name;
    std::string content;
    zip_int32_t method;
    zip_uint32_t unixMode;
    bool folder;
  };
  std::list<Entry> m_entries;  // stable addresses: libzip reads the buffers only when the archive is closed
};

std::uint16_t read16(const Bytes& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
void write32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets of the local header and the central directory record of the entry called name.
struct Headers {
  std::size_t local = 0;
  std::size_t central = 0;
};
Headers findHeaders(const Bytes& bytes, const std::string& name) {
  Headers found{std::string::npos, std::string::npos};
  const auto nameAt = [&](std::size_t at, std::size_t lengthField) {
    const std::size_t length = read16(bytes, lengthField);
    return at + length <= bytes.size() && std::memcmp(bytes.data() + at, name.data(), name.size()) == 0 &&
           length == name.size();
  };
  for (std::size_t i = 0; i + 46 < bytes.size(); ++i) {
    if (bytes[i] != 'P' || bytes[i + 1] != 'K') continue;
    if (bytes[i + 2] == 3 && bytes[i + 3] == 4 && nameAt(i + 30, i + 26)) found.local = i;
    if (bytes[i + 2] == 1 && bytes[i + 3] == 2 && nameAt(i + 46, i + 28)) found.central = i;
  }
  return found;
}

// Rewrites the uncompressed size of an entry in both of its headers, so that libzip's consistency check still
// passes and only reading can find out.
void patchUncompressedSize(const std::filesystem::path& archive, const std::string& name, std::uint32_t size) {
  Bytes bytes = readWholeFile(archive);
  const Headers headers = findHeaders(bytes, name);
  ASSERT_NE(headers.local, std::string::npos);
  ASSERT_NE(headers.central, std::string::npos);
  write32(bytes, headers.local + 22, size);
  write32(bytes, headers.central + 24, size);
  writeWholeFile(archive, bytes);
}

// Replaces every occurrence of one entry name with another of the same length.
void patchName(const std::filesystem::path& archive, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  Bytes bytes = readWholeFile(archive);
  std::string text = asText(bytes);
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
    text.replace(at, to.size(), to);
  }
  writeWholeFile(archive, asBytes(text));
}

class ZipExtractorTest : public ::testing::Test {
 protected:
  std::filesystem::path archive() const { return m_folder / "pkg.zip"; }
  std::filesystem::path target() const { return m_folder / "TAMPLATES" / "love"; }

  // Extraction must fail with an error that names the archive and, when given, the entry and the reason; and it
  // must leave the folder as it was.
  template <typename Error>
  void expectRefused(const std::string& entry, const std::string& reason, const ZipLimits& limits = {}) {
    std::vector<std::string> before = m_folder.listing();
    try {
      ZipExtractor::extract(archive(), target(), limits);
      ADD_FAILURE() << "extraction succeeded; expected: " << reason;
    } catch (const Error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(archive().string()), std::string::npos) << message;
      if (!entry.empty()) {
        EXPECT_NE(message.find("entry " + quotedName(entry)), std::string::npos) << message;
      }
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(target()));
    // The parent folder may have been created; nothing may be in it.
    std::vector<std::string> after = m_folder.listing();
    std::erase(before, "TAMPLATES/");
    std::erase(after, "TAMPLATES/");
    EXPECT_EQ(after, before);
  }

  TempFolder m_folder;
};

TEST_F(ZipExtractorTest, UnpacksFilesAndNestedFolders) {
  const std::string big(300'000, 'q');
  ZipBuilder()
      .file("item_data.xml", "<ItemDatabase/>")
      .folder("fonts/")
      .file("fonts/Lobster_andri", big)
      .file("pictures/stickers/heart.png", "PNG", ZIP_CM_STORE)  // its folders have no entries of their own
      .folder("empty/")
      .file("zero.bin", "")
      .write(archive());

  const ZipSummary summary = ZipExtractor::extract(archive(), target());
  EXPECT_EQ(summary.files, 4u);
  EXPECT_EQ(summary.folders, 2u);
  EXPECT_EQ(summary.bytes, big.size() + 18);
  EXPECT_EQ(readWholeText(target() / "item_data.xml"), "<ItemDatabase/>");
  EXPECT_EQ(readWholeText(target() / "fonts" / "Lobster_andri"), big);
  EXPECT_EQ(readWholeText(target() / "pictures" / "stickers" / "heart.png"), "PNG");
  EXPECT_TRUE(std::filesystem::is_directory(target() / "empty"));
  EXPECT_EQ(std::filesystem::file_size(target() / "zero.bin"), 0u);
  EXPECT_EQ(std::filesystem::status(target()).permissions(), std::filesystem::perms(0755));
  EXPECT_EQ(std::filesystem::status(target() / "fonts" / "Lobster_andri").permissions(), std::filesystem::perms(0644));
  // No staging folder is left next to the result.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "TAMPLATES"), {}), 1);
}

TEST_F(ZipExtractorTest, FlushesEveryFileAndFolderToTheDiskBeforeTheRename) {
  ZipBuilder()
      .file("item_data.xml", "<ItemDatabase/>")
      .file("pictures/stickers/heart.png", "PNG")
      .folder("empty/")
      .write(archive());
  struct Flush {
    std::filesystem::path path;
    bool targetExisted;
  };
  std::vector<Flush> flushes;
  setDiskFlushObserver([&](const std::filesystem::path& path) {
    flushes.push_back({path, std::filesystem::exists(target())});
  });
  struct StopWatching {
    ~StopWatching() { setDiskFlushObserver({}); }
  } stop;
  ZipExtractor::extract(archive(), target());

  ASSERT_FALSE(flushes.empty());
  // Everything inside the staging folder, by its path there ("" for the folder itself), before the rename.
  const std::string staging = flushes[flushes.size() - 2].path.string();
  std::vector<std::string> before;
  for (std::size_t i = 0; i + 1 < flushes.size(); ++i) {
    EXPECT_FALSE(flushes[i].targetExisted) << flushes[i].path << " was flushed after the rename";
    const std::string path = flushes[i].path.string();
    ASSERT_EQ(path.rfind(staging, 0), 0u) << path << " is not in the staging folder " << staging;
    before.push_back(path.substr(staging.size()));
  }
  EXPECT_EQ(before, (std::vector<std::string>{"/item_data.xml", "/pictures/stickers/heart.png", "/pictures/stickers",
                                              "/empty", "/pictures", ""}))
      << "files, then folders deepest first, the staging folder last";
  EXPECT_TRUE(flushes.back().targetExisted);
  EXPECT_EQ(flushes.back().path, target().parent_path()) << "the rename made durable after it";
}

TEST_F(ZipExtractorTest, RefusesEntriesThatWouldLeaveTheFolder) {
  const struct {
    std::string name;
    zip_uint32_t mode;
    const char* reason;
  } cases[] = {
      {"../evil", S_IFREG | 0644, "\"..\" component"}, {"fonts/../../evil", S_IFREG | 0644, "\"..\" component"},
      {"/etc/evil", S_IFREG | 0644, "absolute path"},  {"..\\evil", S_IFREG | 0644, "backslash"},
      {"fonts\\a.ttf", S_IFREG | 0644, "backslash"},   {"./item_data.xml", S_IFREG | 0644, "\".\" component"},
      {"link", S_IFLNK | 0777, "symbolic link"},       {"fifo", S_IFIFO | 0644, "special file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A good entry first, so that a refusal cannot pass by writing nothing at all.
    ZipBuilder()
        .file("item_data.xml", "<ItemDatabase/>")
        .file(c.name, "/etc/passwd", ZIP_CM_STORE, c.mode)
        .write(archive());
    expectRefused<FormatError>(c.name, c.reason);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "evil"));
  }
}

TEST_F(ZipExtractorTest, RefusesEntriesThatClash) {
  // One name twice: libzip's consistency check refuses the archive.
  ZipBuilder().file("a.png", "first").file("b.png", "second").write(archive());
  patchName(archive(), "b.png", "a.png");
  expectRefused<FormatError>("", "cannot open the archive");

  // A name used for a file and, by another entry, for a folder.
  ZipBuilder().file("fonts", "a file").file("fonts/Lobster_andri", "a font").write(archive());
  expectRefused<FormatError>("fonts", "both a file and a folder");
  ZipBuilder().folder("a.png/").file("a.png", "x").write(archive());
  expectRefused<FormatError>("a.png", "both a file and a folder");
}

TEST_F(ZipExtractorTest, StopsAtTheEntryLimit) {
  ZipBuilder builder;
  for (int i = 0; i < 10; ++i) builder.file("f" + std::to_string(i), "x");
  builder.write(archive());
  ZipLimits limits;
  limits.maxEntries = 9;
  expectRefused<FormatError>("", "10 entries, more than the limit of 9", limits);

  limits.maxEntries = 10;
  EXPECT_EQ(ZipExtractor::extract(archive(), target(), limits).files, 10u);
}

TEST_F(ZipExtractorTest, StopsAtTheByteLimit) {
  ZipBuilder().file("a.bin", std::string(600, 'a')).file("b.bin", std::string(600, 'b')).write(archive());
  ZipLimits limits;
  limits.maxTotalBytes = 1000;
  expectRefused<FormatError>("b.bin", "more than the limit of 1000 bytes", limits);

  limits.maxTotalBytes = 1200;
  EXPECT_EQ(ZipExtractor::extract(archive(), target(), limits).bytes, 1200u);
}

// Both headers say 100 bytes while the compressed data inflates to a mebibyte: only counting what is read shows it.
TEST_F(ZipExtractorTest, CountsTheBytesActuallyReadNotTheHeaders) {
  const struct {
    std::uint32_t announced;
    const char* reason;
  } cases[] = {
      {100, "more than the 100 bytes its header announces"},
      {2'000'000, "unpacks to 1048576 bytes, not the 2000000 its header announces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.announced);
    ZipBuilder().file("item_data.xml", "<ItemDatabase/>").file("bomb.bin", std::string(1 << 20, '\0')).write(archive());
    ASSERT_LT(std::filesystem::file_size(archive()), 10'000u);
    patchUncompressedSize(archive(), "bomb.bin", c.announced);
    ZipLimits limits;
    limits.maxTotalBytes = 4 << 20;
    expectRefused<FormatError>("bomb.bin", c.reason, limits);
  }
}

TEST_F(ZipExtractorTest, RefusesDamagedArchives) {
  // A flipped byte inside stored data: the CRC check fails while reading.
  ZipBuilder().file("a.txt", "good").file("b.txt", "some stored text", ZIP_CM_STORE).write(archive());
  {
    Bytes bytes = readWholeFile(archive());
    const Headers headers = findHeaders(bytes, "b.txt");
    bytes[headers.local + 30 + 5 + read16(bytes, headers.local + 28) + 3] ^= 0x20;
    writeWholeFile(archive(), bytes);
  }
  expectRefused<FormatError>("b.txt", "CRC");

  // Not an archive at all, and an archive cut short.
  writeWholeFile(archive(), asBytes("<html>404 Not Found</html>"));
  expectRefused<FormatError>("", "cannot open the archive");
  ZipBuilder().file("a.txt", std::string(5000, 'a'), ZIP_CM_STORE).write(archive());
  Bytes bytes = readWholeFile(archive());
  bytes.resize(bytes.size() / 2);
  writeWholeFile(archive(), bytes);
  expectRefused<FormatError>("", "cannot open the archive");

  // A directory entry whose offsets point past the archive: libzip answers "no such file", but the file is there.
  writeWholeFile(
      archive(),
      testing::fromHex("504b03040a0000000000000021280ab91f290b0000000b000000040000006c696e6b2f6574632f706173737764504b0"
                       "1023f0a000300000000000021280ab91f290b0000000b000000040000000000000000000000ffffffffffffffffffff"
                       "ffffffffffffffffffffffffffffffa1000000006c696e6b504b05060000000001000100320000002d0000000000"));
  expectRefused<FormatError>("", "cannot open the archive");
}

TEST_F(ZipExtractorTest, ReportsFileSystemProblemsAsIoErrors) {
  expectRefused<IoError>("", "cannot open the archive");  // there is no archive

  ZipBuilder().file("item_data.xml", "<new/>").write(archive());
  std::filesystem::create_directories(target());
  writeWholeFile(target() / "item_data.xml", asBytes("<old/>"));
  try {
    ZipExtractor::extract(archive(), target());
    FAIL();
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what()).find("already exists"), std::string::npos) << error.what();
  }
  EXPECT_EQ(readWholeText(target() / "item_data.xml"), "<old/>");

  // An empty folder left in the way is taken over.
  std::filesystem::remove_all(target());
  std::filesystem::create_directories(target());
  ZipExtractor::extract(archive(), target());
  EXPECT_EQ(readWholeText(target() / "item_data.xml"), "<new/>");
}

}  // namespace
}  // namespace letrova
