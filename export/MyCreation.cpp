#include "export/MyCreation.h"

#include "hub/HubPart.h"
#include "creation/DraftStore.h"
#include "creation/Drafts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "export/CreationImageData.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "shell/Const.h"
#include "shell/StartUp.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

// The tests of the listing: the extension, with its dot, contains one of these (case-sensitive, so "PNG" is not
// listed).
bool isListedPicture(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension.find("jpg") != std::string::npos || extension.find("jpeg") != std::string::npos ||
         extension.find("png") != std::string::npos;
}

}  // namespace

std::string MyCreation::shareText() { return std::string("Get free Letrova App: ") + Const::storeShareLink; }

void MyCreation::beforeFirstFrame() {
  const StoragePaths& storage = *scene().services().require<DeviceServices>().storage;
  DirCount(StartUp::GetAndroidExternalStoragePath(storage) + std::string(StorageFolders::kAlbum) + "/");
}

void MyCreation::DirCount(const std::string& myPath) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(myPath, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  if (error) {
    scene().log().info("creations: the folder " + myPath + " cannot be listed (" + error.message() +
                       "); the list stays as it is");
    return;
  }
  if (files.empty()) return;
  showFilled();
  if (createdVideParent && createdVideParent->childCount() == static_cast<int>(files.size())) return;
  // Newest first, by the time each picture was written (the folder's own order is arbitrary); the name breaks ties.
  std::vector<std::pair<fs::file_time_type, fs::path>> pictures;
  for (const fs::path& file : files) {
    if (!isListedPicture(file)) continue;
    std::error_code noTime;
    pictures.emplace_back(fs::last_write_time(file, noTime), file);
  }
  std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a > b; });
  for (const auto& [written, file] : pictures) addItem(file.string());
}

void MyCreation::AddFile(const std::string& newPath) {
  showFilled();
  // The newest on top, where the list starts, not under the Create button at its end.
  addItem(newPath).setSiblingIndex(0);
}

Node& MyCreation::addItem(const std::string& path) {
  if (!createdVideo || !createdVideParent) {
    throw SceneError("MyCreation on '" + node().path() + "': createdVideo or createdVideParent is not set");
  }
  Node& item = clone(*createdVideo, *createdVideParent);
  if (!item.activeSelf()) item.setActive(true);
  item.setName(fs::path(path).filename().string());
  CreationImageData* data = item.getComponent<CreationImageData>();
  if (!data) throw SceneError("MyCreation: the item prototype '" + createdVideo->path() + "' has no CreationImageData");
  data->setData(path, *this);
  return item;
}

void MyCreation::showFilled() {
  if (emptyBg && emptyBg->activeSelf()) emptyBg->setActive(false);
  if (fillerBg && !fillerBg->activeSelf()) fillerBg->setActive(true);
}

void MyCreation::openPreview(gfx::TexturePtr imgTexture, const std::string& filePath) {
  if (previewImage) previewImage->setTexture(std::move(imgTexture));
  fileSharePath = filePath;
  if (editButton) editButton->setActive(DraftStore::hasDraft(scene(), filePath));
  if (previewScreen) previewScreen->setActive(true);
}

void MyCreation::editPreviewed() {
  Drafts* drafts = hubPart<Drafts>(scene());
  if (!drafts || fileSharePath.empty()) return;
  if (previewScreen) previewScreen->setActive(false);
  drafts->editDraft(fileSharePath);
}

void MyCreation::shareApp() {
  scene().services().require<DeviceServices>().share->share({"Share", shareText(), fileSharePath});
}

void MyCreation::bind(ClassBuilder<MyCreation>& b) {
  b.field("emptyBg", &MyCreation::emptyBg);
  b.field("fillerBg", &MyCreation::fillerBg);
  b.field("createdVideo", &MyCreation::createdVideo);
  b.field("createdVideParent", &MyCreation::createdVideParent);
  b.field("previewScreen", &MyCreation::previewScreen);
  b.field("previewImage", &MyCreation::previewImage);
  b.field("editButton", &MyCreation::editButton);
  b.field("fileSharePath", &MyCreation::fileSharePath);
  b.operation("DirCount", &MyCreation::DirCount, {"myPath"});
  b.operation("AddFile", &MyCreation::AddFile, {"newPath"});
  b.operation("shareApp", &MyCreation::shareApp);
  b.operation("editPreviewed", &MyCreation::editPreviewed);
}

}  // namespace letrova
