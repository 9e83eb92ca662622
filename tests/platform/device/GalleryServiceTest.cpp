/*
 * Checks that pictures are saved to an album folder, picked by the user and loaded back, first
 * with scripted services and then with the desktop ones. Each fixture works in its own temporary
 * folder and hands the gallery a storage service, which supplies the folders, and a permission
 * service, which is consulted before saving. Saving reports through its callback before the call
 * returns. Picking only opens the picker, and the answer arrives in a later pump, so those tests
 * pump before they look at the result.
 */
#include <gtest/gtest.h>

#include "platform/gfx/GfxError.h"
#include "platform/gfx/Texture.h"
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/device/DesktopGalleryService.h"
#include "platform/device/DesktopPermissionService.h"
#include "platform/device/DesktopStoragePaths.h"
#include "platform/device/DeviceError.h"
#include "platform/device/ScriptedGalleryService.h"
#include "platform/device/ScriptedPermissionService.h"
#include "platform/device/ScriptedStoragePaths.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/device/TestScript.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

const Bytes kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3};

// Collects what a save reports. The callback holds a pointer to this object, so the object must
// stay in place until the save has reported. When one object serves several saves, calls adds up
// while success and path keep the latest report.
struct SaveResult {
  int calls = 0;
  bool success = false;
  std::string path;
  GalleryService::SaveCallback callback() {
    return [this](bool ok, const std::string& stored) {
      ++calls;
      success = ok;
      path = stored;
    };
  }
};

class ScriptedGalleryTest : public ::testing::Test {
 protected:
  std::string root() const { return m_root.path().string(); }

  // Members are built in declaration order, and the order matters here: the storage layout needs
  // the folder's path, and the gallery takes the storage and the permissions.
  testing::TempFolder m_root;
  std::string m_logged;
  ScriptedStoragePaths m_storage{StorageLayout::under(m_root.path().string(), "")};
  ScriptedPermissionService m_permissions;
  ScriptedGalleryService m_gallery{m_storage, m_permissions,
                                   [this](std::string_view line) { m_logged += std::string(line) + "\n"; }};
};

TEST_F(ScriptedGalleryTest, SavesIntoTheAlbumFolderAndReportsTheStoredPath) {
  // No answer has been set for the scripted permission service, and the request is still granted,
  // as the save below shows. No callback is needed, so null is passed.
  m_permissions.request(Permission::WriteStorage, nullptr);
  SaveResult result;
  m_gallery.saveImageToGallery(kPng, "Letrova", "Letrova_2024_03_05_14_07_09_123.png", result.callback());
  EXPECT_EQ(result.calls, 1);  // before the call returned
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.path, root() + "/Pictures/Letrova/Letrova_2024_03_05_14_07_09_123.png");
  EXPECT_EQ(readWholeFile(result.path), kPng);

  // Two saves in the same millisecond bring the same time-stamped name: the first picture stays, the later ones
  // get the next free names, and each callback reports where its picture went.
  const std::string first = result.path;
  const Bytes second = {9, 9};
  const Bytes third = {7};
  // The free name is made by putting a number before the extension, starting at 2: "..._123.png"
  // is taken, so this save gets "..._123_2.png" and the next one "..._123_3.png".
  m_gallery.saveImageToGallery(second, "Letrova", "Letrova_2024_03_05_14_07_09_123.png", result.callback());
  EXPECT_EQ(result.path, root() + "/Pictures/Letrova/Letrova_2024_03_05_14_07_09_123_2.png");
  EXPECT_EQ(readWholeFile(result.path), second);
  m_gallery.saveImageToGallery(third, "Letrova", "Letrova_2024_03_05_14_07_09_123.png", result.callback());
  EXPECT_EQ(result.path, root() + "/Pictures/Letrova/Letrova_2024_03_05_14_07_09_123_3.png");
  EXPECT_EQ(readWholeFile(result.path), third);
  // The later saves must not have touched the first picture's bytes.
  EXPECT_EQ(readWholeFile(first), kPng);
  EXPECT_EQ(m_gallery.saves().size(), 3u);
  // No temporary file is left behind.
  EXPECT_EQ(m_root.listing().size(), 3u + 2u) << ::testing::PrintToString(m_root.listing());
}

TEST_F(ScriptedGalleryTest, StoresNothingAndCallsNothingWithoutTheWritePermission) {
  // The answer must be set before the request, which is what reads it.
  m_permissions.setAnswer(Permission::WriteStorage, false);
  m_permissions.request(Permission::WriteStorage, nullptr);
  SaveResult result;
  m_gallery.saveImageToGallery(kPng, "Letrova", "a.png", result.callback());
  // A refused permission is not reported as a failed save: the callback stays silent, and only the
  // log tells why. A caller that waits for the callback would wait for ever.
  EXPECT_EQ(result.calls, 0);
  EXPECT_FALSE(std::filesystem::exists(root() + "/Pictures"));
  EXPECT_NE(m_logged.find("write permission"), std::string::npos) << m_logged;
}

TEST_F(ScriptedGalleryTest, FallsBackOnThePersistentDataPathWhenThePicturesQueryFails) {
  m_permissions.request(Permission::WriteStorage, nullptr);
  // Only the query for the public pictures folder fails. The album folder is then created under
  // the data path, so the save still counts as a success.
  m_storage.setPublicPicturesQueryFails(true);
  SaveResult result;
  m_gallery.saveImageToGallery(kPng, "Letrova", "a.png", result.callback());
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.path, root() + "/data/letrova/Letrova/a.png");
  EXPECT_TRUE(std::filesystem::exists(result.path));
}

TEST_F(ScriptedGalleryTest, ReportsFailureWithoutAPath) {
  m_permissions.request(Permission::WriteStorage, nullptr);
  // Neither the album nor the file name may lead out of the album folder or into a subfolder, and
  // the file name may not be empty. Unlike a refused permission, each of these is reported through
  // the callback, with an empty path.
  const struct {
    std::string album;
    std::string fileName;
  } cases[] = {{"Letrova", "../escape.png"}, {"Letrova", "sub/dir.png"}, {"../Letrova", "a.png"}, {"Letrova", ""}};
  for (const auto& c : cases) {
    SaveResult result;
    m_gallery.saveImageToGallery(kPng, c.album, c.fileName, result.callback());
    EXPECT_EQ(result.calls, 1) << c.album << " / " << c.fileName;
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.path, "");
  }
  // Names are checked before anything is created, so not even the album folder exists by now.
  EXPECT_TRUE(m_root.listing().empty()) << ::testing::PrintToString(m_root.listing());

  // From here on the names are valid and the save itself is made to fail, which must be reported
  // in the same way and leave no picture.
  m_gallery.setSaveFails(true);
  SaveResult result;
  m_gallery.saveImageToGallery(kPng, "Letrova", "a.png", result.callback());
  EXPECT_EQ(result.calls, 1);
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(std::filesystem::exists(root() + "/Pictures/Letrova/a.png"));
}

TEST_F(ScriptedGalleryTest, PickerAnswersFromTheQueueOnTheNextPump) {
  std::vector<std::optional<std::string>> answers;
  const auto record = [&](const std::optional<std::string>& path) { answers.push_back(path); };

  m_gallery.queuePick("/photos/cat.jpg");
  m_gallery.queuePick(std::nullopt);
  m_gallery.pickImage("Select a image", "image/*", record);
  EXPECT_TRUE(m_gallery.isPickerOpen());
  EXPECT_TRUE(answers.empty());
  // The refused call must not use up a queued answer: the null pick is still there for the picker
  // opened after the pump.
  EXPECT_THROW(m_gallery.pickImage("Select a image", "image/*", record), DeviceError);  // one at a time
  m_gallery.pump();
  EXPECT_FALSE(m_gallery.isPickerOpen());
  m_gallery.pickImage("Select a image", "image/*", record);
  m_gallery.pump();
  // An answer is delivered once, so this extra pump must leave the count at two.
  m_gallery.pump();  // nothing more to deliver
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::optional<std::string>("/photos/cat.jpg"));
  EXPECT_EQ(answers[1], std::nullopt);
  EXPECT_EQ(m_gallery.pickers().at(0).mimeType, "image/*");

  try {
    m_gallery.pickImage("Select a image", "image/*", record);
    FAIL();
  } catch (const DeviceError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Select a image\" opened with no answer queued"), std::string::npos)
        << error.what();
  }
  // The failed call must not leave the picker marked as open, or each later pick would be refused.
  EXPECT_FALSE(m_gallery.isPickerOpen());
}

TEST_F(ScriptedGalleryTest, LoadsAPictureFile) {
  writeWholeFile(root() + "/cat.jpg", kPng);
  const PictureFile picture = m_gallery.loadPicture(root() + "/cat.jpg");
  EXPECT_EQ(picture.bytes, kPng);
  // The name is the last part of the path, without its folder.
  EXPECT_EQ(picture.name, "cat.jpg");
  EXPECT_THROW(m_gallery.loadPicture(root() + "/missing.jpg"), IoError);
}

TEST_F(ScriptedGalleryTest, LoadsAPictureFileIntoATexture) {
  auto source = gfx::Texture::create(4, 3, "source");
  // In a 4 by 3 picture (3, 2) is the corner farthest from the origin, so a flipped or transposed
  // picture would show. The low alpha shows whether colours survive unmultiplied: 200 at alpha 25
  // would be stored premultiplied as 20 and come back as 204.
  source->setPixel(3, 2, gfx::Rgba8{200, 100, 50, 25});
  const std::vector<uint8_t> png = source->encodePng();
  writeWholeFile(root() + "/photo one.png", Bytes(png.begin(), png.end()));

  const auto texture = m_gallery.loadPictureTexture(root() + "/photo one.png");
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 3);
  // The texture is named after the file, not after the "source" texture it was encoded from.
  EXPECT_EQ(texture->name(), "photo one.png");
  EXPECT_EQ(texture->getPixel(3, 2), (gfx::Rgba8{200, 100, 50, 25}));

  writeWholeFile(root() + "/notes.png", asBytes("not a picture"));
  try {
    (void)m_gallery.loadPictureTexture(root() + "/notes.png");
    FAIL() << "a file that is not a picture must not load";
  } catch (const gfx::GfxError& error) {
    EXPECT_NE(std::string(error.what()).find("notes.png"), std::string::npos) << error.what();
  }
}

class DesktopGalleryTest : public ::testing::Test {
 protected:
  // The fixture's members are built before SetUp runs, so m_storage exists before HOME changes.
  // The save test passes only if the storage reads the environment when it is asked for a folder,
  // not when it is constructed. The XDG variables are unset because a value from the user's
  // session could point outside the temporary home.
  void SetUp() override {
    m_environment.set("HOME", m_home.path().string());
    m_environment.unset("XDG_DATA_HOME");
    m_environment.unset("XDG_CONFIG_HOME");
  }

  // Pumps until the picker has answered; the stand-in picker ends at once, so this is quick.
  void pumpUntilClosed(DesktopGalleryService& gallery) {
    // Sleeping a millisecond per round gives the picker process at least ten seconds before the
    // test gives up.
    for (int i = 0; i < 10000 && gallery.isPickerOpen(); ++i) {
      gallery.pump();
      ::usleep(1000);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so callers check the
    // number of answers themselves.
    ASSERT_FALSE(gallery.isPickerOpen()) << "the picker never answered";
  }

  testing::TempFolder m_home;
  // Declared after m_home and so destroyed before it: the variables are restored while the
  // temporary home still exists.
  testing::EnvironmentGuard m_environment;
  DesktopStoragePaths m_storage{""};
  DesktopPermissionService m_permissions;
};

TEST_F(DesktopGalleryTest, SavesIntoTheXdgPicturesFolder) {
  DesktopGalleryService gallery(m_storage, m_permissions, [](std::string_view) {});
  SaveResult result;
  gallery.saveImageToGallery(kPng, "Letrova", "Letrova_1.png", result.callback());
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.path, m_home.path().string() + "/Pictures/Letrova/Letrova_1.png");
  EXPECT_EQ(readWholeFile(result.path), kPng);
}

TEST_F(DesktopGalleryTest, PickerRunsTheProgramAndDeliversItsAnswer) {
  const auto record = m_home / "picker-args";
  const auto picker = testing::writeArgumentRecorder(m_home / "fake-zenity", record, "echo '/photos/my cat.jpg'\n");
  DesktopGalleryService gallery(
      m_storage, m_permissions, [](std::string_view) {}, picker.string());

  std::vector<std::optional<std::string>> answers;
  gallery.pickImage("Select a image", "image/*", [&](const auto& path) { answers.push_back(path); });
  EXPECT_TRUE(gallery.isPickerOpen());
  pumpUntilClosed(gallery);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::optional<std::string>("/photos/my cat.jpg"));
  // The count of 3 shows that the title stays one argument in spite of its spaces. The MIME type
  // is not passed on but turned into file patterns in both letter cases.
  EXPECT_EQ(readWholeText(record),
            "3\n[--file-selection]\n[--title=Select a image]\n[--file-filter=Pictures | *.png *.PNG *.jpg *.JPG "
            "*.jpeg *.JPEG]\n");
}

TEST_F(DesktopGalleryTest, PickerCancelledOrMissing) {
  std::string logged;
  const auto log = [&](std::string_view line) { logged += std::string(line) + "\n"; };
  // Each of these endings delivers a null pick. Status 1 counts as a cancel and is not logged,
  // status 5 is logged as a failure, and status 0 without output means that nothing was chosen.
  const struct {
    const char* body;
    bool logs;
  } cases[] = {{"exit 1\n", false}, {"exit 5\n", true}, {"exit 0\n", false}};
  for (const auto& c : cases) {
    logged.clear();
    const auto picker = testing::writeScript(m_home / "fake-zenity", c.body);
    DesktopGalleryService gallery(m_storage, m_permissions, log, picker.string());
    std::vector<std::optional<std::string>> answers;
    gallery.pickImage("Select a image", "image/*", [&](const auto& path) { answers.push_back(path); });
    pumpUntilClosed(gallery);
    ASSERT_EQ(answers.size(), 1u) << c.body;
    EXPECT_EQ(answers[0], std::nullopt) << c.body;
    EXPECT_EQ(logged.find("status 5") != std::string::npos, c.logs) << logged;
  }

  DesktopGalleryService gallery(m_storage, m_permissions, log, "letrova-no-such-picker");
  try {
    // A program that cannot be started is reported by the call itself, so there is nothing to pump
    // for.
    gallery.pickImage("Select a image", "image/*", [](const auto&) {});
    FAIL();
  } catch (const DeviceError& error) {
    EXPECT_NE(std::string(error.what()).find("no picker for \"Select a image\""), std::string::npos) << error.what();
  }
  EXPECT_FALSE(gallery.isPickerOpen());
}

}  // namespace
}  // namespace letrova
