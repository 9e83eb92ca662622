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
#include "export/CreationThumbnails.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "shell/StartUp.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

// The tests of the listing: the extension, with its dot, contains one of these (case-sensitive, so "PNG" is not
// listed).
bool isListedPicture(const fs::path& file) {
  // A substring test, so longer extensions such as ".jpg2" pass as well.
  const std::string extension = file.extension().string();
  return extension.find("jpg") != std::string::npos || extension.find("jpeg") != std::string::npos ||
         extension.find("png") != std::string::npos;
}

}  // namespace

std::string MyCreation::shareText() { return std::string("Get free Letrova App: ") + Const::storeShareLink; }

void MyCreation::beforeFirstFrame() {
  const StoragePaths& storage = *scene().services().require<DeviceServices>().storage;
  startTask(fillFromAlbum(StartUp::GetAndroidExternalStoragePath(storage) + std::string(StorageFolders::kAlbum) + "/"),
            "creations: list the album");
}

Task MyCreation::fillFromAlbum(std::string album) {
  // Listed after the first frame: a worker's listing of a folder of thousands makes that frame take longer (both
  // threads fault in fresh memory at once) although the frame does not wait for it.
  co_await nextFrame();
  // Listed once start-up's sweep of the album is done, so that a leftover of an earlier run is not counted.
  co_await StartUp::albumSwept(scene());
  WorkerJob<Listing> job = scene().services().require<WorkerPool>().run([album] { return listFolder(album); });
  Listing listing = co_await job;
  // Pictures saved while the folder was being listed stay on top, once.
  const std::vector<std::string> saved = std::exchange(m_paths, {});
  std::erase_if(listing.pictures, [&saved](const std::string& path) {
    return std::find(saved.begin(), saved.end(), path) != saved.end();
  });
  fill(album, std::move(listing));
  if (saved.empty()) co_return;
  m_paths.insert(m_paths.begin(), saved.begin(), saved.end());
  list().reloadData();
}

MyCreation::Listing MyCreation::listFolder(const std::string& path) {
  Listing listing;
  // Newest first, by the time each picture was written (the folder's own order is arbitrary); the name breaks ties.
  std::vector<std::pair<fs::file_time_type, std::string>> pictures;
  std::error_code error;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    ++listing.files;
    if (!isListedPicture(it->path())) continue;
    std::error_code noTime;
    pictures.emplace_back(it->last_write_time(noTime), it->path().string());
  }
  if (error) {
    listing.error = error.message();
    return listing;
  }
  std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a > b; });
  listing.pictures.reserve(pictures.size());
  for (auto& [written, picture] : pictures) listing.pictures.push_back(std::move(picture));
  return listing;
}

void MyCreation::DirCount(const std::string& myPath) { fill(myPath, listFolder(myPath)); }

void MyCreation::fill(const std::string& myPath, Listing listing) {
  if (!listing.error.empty()) {
    scene().log().info("creations: the folder " + myPath + " cannot be listed (" + listing.error +
                       "); the list stays as it is");
    return;
  }
  if (listing.files == 0) return;
  showFilled();
  if (m_paths.size() == listing.files) return;
  const std::size_t before = m_paths.size();
  // Moved, not copied: an album of thousands is thousands of strings, made once where the folder was listed.
  if (m_paths.empty()) {
    m_paths = std::move(listing.pictures);
  } else {
    m_paths.insert(m_paths.end(), std::make_move_iterator(listing.pictures.begin()),
                   std::make_move_iterator(listing.pictures.end()));
  }
  RecyclingListView& rows = list();
  rows.setDelegate(this);
  if (before == 0) {
    rows.reloadData();
  } else {
    rows.reloadFrom(static_cast<int>(before));
  }
}

void MyCreation::AddFile(const std::string& newPath) {
  showFilled();
  // The newest on top, where the list starts, not under the Create button at its end.
  m_paths.insert(m_paths.begin(), newPath);
  RecyclingListView& rows = list();
  rows.setDelegate(this);
  rows.reloadData();
}

RecyclingListView& MyCreation::list() {
  if (!creationsList || !createdVideo) {
    throw SceneError("MyCreation on '" + node().path() + "': creationsList or createdVideo is not set");
  }
  return *creationsList;
}

int MyCreation::GetNumberOfCells(RecyclingListView&) { return static_cast<int>(m_paths.size()); }

float MyCreation::GetCellViewSize(RecyclingListView&, int) { return createdVideo ? createdVideo->rect().height : 0.0f; }

Node& MyCreation::GetCellView(RecyclingListView& scroller, int dataIndex, int) {
  const std::string& path = m_paths.at(static_cast<std::size_t>(dataIndex));
  Node& item = scroller.getCellView(*createdVideo);
  item.setName(fs::path(path).filename().string());
  CreationImageData* data = item.getComponent<CreationImageData>();
  if (!data) throw SceneError("MyCreation: the item prototype '" + createdVideo->path() + "' has no CreationImageData");
  data->setData(path, *this);
  return item;
}

const CreationThumbnails& MyCreation::thumbnails() {
  if (!m_thumbnails) {
    const StoragePaths& storage = *scene().services().require<DeviceServices>().storage;
    m_thumbnails = std::make_shared<const CreationThumbnails>(storage.thumbnailFolder());
  }
  return *m_thumbnails;
}

WorkerJob<gfx::TexturePtr> MyCreation::requestThumbnail(const std::string& path) {
  thumbnails();
  // The job holds the cache by a shared pointer and the path by value: it touches nothing of the scene.
  return scene().services().require<WorkerPool>().run(
      [cache = m_thumbnails, path] { return cache->load(fs::absolute(path)); });
}

std::optional<gfx::TexturePtr> MyCreation::keptThumbnail(const std::string& path) const {
  const auto it = m_kept.find(path);
  if (it == m_kept.end()) return std::nullopt;
  return it->second;
}

void MyCreation::keepThumbnail(const std::string& path, gfx::TexturePtr thumbnail) {
  if (!m_kept.insert_or_assign(path, std::move(thumbnail)).second) return;
  m_keptOrder.push_back(path);
  while (m_keptOrder.size() > kKeptThumbnails) {
    m_kept.erase(m_keptOrder.front());
    m_keptOrder.pop_front();
  }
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
  // Attaches the path openPreview stored last, so a preview has to be opened first.
  scene().services().require<DeviceServices>().share->share({"Share", shareText(), fileSharePath});
}

void MyCreation::bind(ClassBuilder<MyCreation>& b) {
  b.field("emptyBg", &MyCreation::emptyBg);
  b.field("fillerBg", &MyCreation::fillerBg);
  b.field("createdVideo", &MyCreation::createdVideo);
  b.field("createdVideParent", &MyCreation::createdVideParent);
  b.field("creationsList", &MyCreation::creationsList);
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
