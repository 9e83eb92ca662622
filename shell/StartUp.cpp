#include "shell/StartUp.h"

#include "shell/AppLeftovers.h"

#include <exception>
#include <filesystem>

#include "platform/scene/ComponentRegistry.h"
#include "platform/device/DeviceServices.h"
#include "platform/formats/LeftoverSweep.h"
#include "platform/gfx/FontCache.h"
#include "platform/net/DownloadService.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/workers/WorkerPool.h"
#include "shell/ConnectivityProbe.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

StartUp::StartUpActions& StartUp::startUpActions(const ComponentRegistry& registry) {
  return registry.hooks().get<StartUpActions>();
}

namespace {

void logStartUpSweep(Scene& scene, const SweepReport& swept) {
  if (!swept.removed.empty()) {
    scene.log().info("start-up: removed " + std::to_string(swept.removed.size()) +
                     " files left by an earlier run that was cut short");
  }
  for (const std::string& failure : swept.failures) scene.log().warn("start-up: " + failure);
}

Task logStartUpSweepOfAlbum(Scene& scene, WorkerJob<SweepReport> albumSweep) {
  SweepReport album;
  try {
    album = co_await albumSweep;
  } catch (const std::exception& error) {
    album.failures.push_back(std::string("cannot sweep the album: ") + error.what());
  }
  layerCreator::context(scene).albumSweep.reset();
  logStartUpSweep(scene, album);
}

// The root as the layout appends to it: no trailing "/" (except for "/" itself).
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The camera marked main that comes first in tree order among the enabled cameras on active nodes. At creation
// nothing is shown yet, so this looks at the flags rather than at what is shown.
Camera* mainCameraOf(const Scene& scene) {
  for (Camera* c : scene.root().getComponentsInChildren<Camera>()) {
    if (c->isMain() && c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace

std::string StartUp::datPathFolder(const Scene& scene, const StoragePaths& storage) {
  std::string root;
  try {
    root = storage.privateDataFolder();
  } catch (const std::exception&) {
    // No private folder from the device: the persistent data path in full, as the data root.
    root = fs::absolute(storage.persistentDataPath()).lexically_normal().string();
  }
  Const::setAppDataStorePath(scene, std::move(root));
  return StorageFolders::dataRoot(scene);
}

std::string StartUp::GetAndroidExternalStoragePath(const StoragePaths& storage) {
  const std::string fallback = storage.persistentDataPath();
  try {
    return withoutTrailingSlash(storage.publicPicturesFolder());
  } catch (const std::exception&) {
    return withoutTrailingSlash(fallback);
  }
}

void StartUp::createFolderIfMissing(const std::string& path) {
  if (!fs::is_directory(path)) fs::create_directories(path);
}

void StartUp::onCreated() {
  layerCreator& editor = hub();
  DeviceServices& device = editor.scene().services().require<DeviceServices>();

  // Refused permissions are not reported here: saving to the gallery then stores nothing.
  device.permissions->request(Permission::WriteStorage, [](bool) {});
  device.permissions->request(Permission::ReadStorage, [](bool) {});

  if (editor.captureObject) editor.captureObject->camera = mainCameraOf(editor.scene());

  m_lowMemory = device.lowMemory.get();
  m_lowMemorySubscription = m_lowMemory->subscribe([this] { OnLowMemory(); });

  device.screenSleep->setScreenSleep(ScreenSleep::NeverSleep);

  // Another component (the advertisement feed) may have resolved it already; the result would be the same. A root
  // that is not absolute throws here, before any folder is made.
  if (!Const::hasAppDataStorePath(editor.scene())) datPathFolder(editor.scene(), *device.storage);
  const std::string& dataRoot = StorageFolders::dataRoot(editor.scene());

  // A run killed part-way leaves its staging files, a draft's staging folder, a package zip, a private copy; a
  // storage folder may have been swapped for a link that sends writes elsewhere. Nothing writes yet, so whatever
  // of that is there now is left over: swept before the folders are (re)made.
  const std::string album = GetAndroidExternalStoragePath(*device.storage) + std::string(StorageFolders::kAlbum);
  const SweepReport links = removeLinkedStorageFolders(dataRoot);
  for (const fs::path& link : links.removed) {
    editor.scene().log().warn("start-up: " + link.string() + " was a link, not a folder: made again as a folder");
  }
  for (const std::string& failure : links.failures) editor.scene().log().warn("start-up: " + failure);
  SweepReport swept = sweepAppLeftovers({dataRoot, device.storage->persistentDataPath()});
  // Reading an album of thousands would lengthen the first frame: it is swept on a worker, and what writes to the
  // album or lists it waits for that (albumSwept). Making the album folder meanwhile is safe: the sweep finds it
  // missing or empty.
  if (WorkerPool* pool = editor.scene().services().find<WorkerPool>()) {
    logStartUpSweep(editor.scene(), swept);
    WorkerJob<SweepReport> albumSweep = pool->run([album] { return sweepStagingLeftovers(album); });
    layerCreator::context(editor.scene()).albumSweep = albumSweep.completion();
    editor.startTask(logStartUpSweepOfAlbum(editor.scene(), std::move(albumSweep)), "start-up: sweep the album");
  } else {
    const SweepReport inAlbum = sweepStagingLeftovers(album);
    swept.removed.insert(swept.removed.end(), inAlbum.removed.begin(), inAlbum.removed.end());
    swept.failures.insert(swept.failures.end(), inAlbum.failures.begin(), inAlbum.failures.end());
    logStartUpSweep(editor.scene(), swept);
  }

  createFolderIfMissing(album);
  for (std::string_view folder : StorageFolders::startUpDataFolders()) {
    createFolderIfMissing(StorageFolders::folder(editor.scene(), folder));
  }
}

Completion StartUp::albumSwept(const Scene& scene) {
  if (const std::optional<Completion>& sweep = layerCreator::context(scene).albumSweep) return *sweep;
  Completion none;
  none.complete();
  return none;
}

void StartUp::beforeFirstFrame() {
  hub().startTask(checkInternetConnection([this](bool connected) { startUpDecision(connected); }),
                  "checkInternetConnection");
}

void StartUp::onDestroyed() {
  if (m_lowMemory) m_lowMemory->unsubscribe(m_lowMemorySubscription);
  m_lowMemory = nullptr;
}

Task StartUp::checkInternetConnection(std::function<void(bool)> action) {
  Scene& scene = hub().scene();
  DownloadService& downloads = scene.services().require<DownloadService>();
  const bool connected = co_await ConnectivityProbe::check(downloads, Const::probeUrl(), scene.log());
  layerCreator::context(scene).isInternetAvailable = connected;
  if (action) action(connected);
}

void StartUp::startUpDecision(bool isConnected) {
  startUpBranch = isConnected ? "online" : "offline";
  const StartUpActions& actions = startUpActions(hub().scene().registry());
  const auto& start = isConnected ? actions.onlineStart : actions.offlineStart;
  hub().scene().log().info("start-up: " + startUpBranch +
                           (isConnected
                                ? (start ? ": refreshing the catalogs" : ": no catalog download chain is wired")
                                : (start ? ": reading the cached catalogs" : ": no cached catalog reader is wired")));
  if (start) start(hub());
}

void StartUp::OnLowMemory() {
  gfx::FontCache& fonts = gfx::FontCache::shared();
  const std::size_t before = fonts.size();
  fonts.releaseUnused();
  // Pictures are shared by the views that show them and freed when the last one lets go. The screen
  // description's texture resolver (ViewAssets) keeps every picture it loaded and has no release hook, so those
  // stay loaded.
  hub().scene().log().info("low memory: released " + std::to_string(before - fonts.size()) +
                           " unused fonts; the screen pictures have no release hook and stay loaded");
}

void StartUp::bind(PartBuilder<layerCreator, StartUp>& b) {
  b.field("startUpBranch", &StartUp::startUpBranch);
  b.operation("OnLowMemory", &StartUp::OnLowMemory);
}

}  // namespace letrova
