#include "canvas/layerCreator.h"

#include <exception>
#include <filesystem>

#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/device/DeviceServices.h"
#include "platform/gfx/FontCache.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "shell/ConnectivityProbe.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

Ref<layerCreator> layerCreator::_instance;
bool layerCreator::isInternetAvailable = false;
std::string layerCreator::clickedButton;
layerCreator::StartUpActions layerCreator::startUpActions;

namespace {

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

} // namespace

std::string layerCreator::datPathFolder(const StoragePaths& storage) {
  std::string root;
  try {
    root = storage.privateDataFolder();
  } catch (const std::exception&) {
    // No private folder from the device: the persistent data path in full, as the data root.
    root = fs::absolute(storage.persistentDataPath()).lexically_normal().string();
  }
  Const::appDataStorePath = withoutTrailingSlash(std::move(root));
  return Const::appDataStorePath;
}

std::string layerCreator::GetAndroidExternalStoragePath(const StoragePaths& storage) {
  const std::string fallback = storage.persistentDataPath();
  try {
    return withoutTrailingSlash(storage.publicPicturesFolder());
  } catch (const std::exception&) {
    return withoutTrailingSlash(fallback);
  }
}

void layerCreator::createFolderIfMissing(const std::string& path) {
  if (!fs::is_directory(path)) fs::create_directories(path);
}

void layerCreator::onCreated() {
  DeviceServices& device = scene().services().require<DeviceServices>();

  // Refused permissions are not reported here: saving to the gallery then stores nothing.
  device.permissions->request(Permission::WriteStorage, [](bool) {});
  device.permissions->request(Permission::ReadStorage, [](bool) {});

  if (!_instance) _instance = this;

  if (captureObject) captureObject->camera = mainCameraOf(scene());

  m_lowMemory = device.lowMemory.get();
  m_lowMemorySubscription = m_lowMemory->subscribe([this] { OnLowMemory(); });

  device.screenSleep->setScreenSleep(ScreenSleep::NeverSleep);

  // Another component (the advertisement feed) may have resolved it already; the result would be the same.
  if (Const::appDataStorePath.empty()) Const::appDataStorePath = datPathFolder(*device.storage);

  createFolderIfMissing(GetAndroidExternalStoragePath(*device.storage) + std::string(StorageFolders::kAlbum));
  for (std::string_view folder : StorageFolders::startUpDataFolders()) {
    createFolderIfMissing(Const::appDataStorePath + std::string(folder));
  }
}

void layerCreator::beforeFirstFrame() {
  startTask(checkInternetConnection([this](bool connected) { startUpDecision(connected); }),
            "checkInternetConnection");
}

void layerCreator::onDestroyed() {
  if (m_lowMemory) m_lowMemory->unsubscribe(m_lowMemorySubscription);
  m_lowMemory = nullptr;
}

Task layerCreator::checkInternetConnection(std::function<void(bool)> action) {
  HttpClient& client = scene().services().require<HttpClient>();
  co_await ConnectivityProbe::run(client, Const::probeUrl(), scene().log(), [action](bool connected) {
    isInternetAvailable = connected;
    if (action) action(connected);
  });
}

void layerCreator::startUpDecision(bool isConnected) {
  startUpBranch = isConnected ? "online" : "offline";
  const auto& start = isConnected ? startUpActions.onlineStart : startUpActions.offlineStart;
  scene().log().info("start-up: " + startUpBranch +
                     (isConnected ? (start ? ": refreshing the catalogs" : ": no catalog download chain is wired")
                                  : (start ? ": reading the cached catalogs" : ": no cached catalog reader is wired")));
  if (start) start(*this);
}

void layerCreator::OnLowMemory() {
  gfx::FontCache& fonts = gfx::FontCache::shared();
  const std::size_t before = fonts.size();
  fonts.releaseUnused();
  // Pictures are shared by the views that show them and freed when the last one lets go. The screen
  // description's texture resolver (ViewAssets) keeps every picture it loaded and has no release hook, so those
  // stay loaded.
  scene().log().info("low memory: released " + std::to_string(before - fonts.size()) +
                     " unused fonts; the screen pictures have no release hook and stay loaded");
}

void layerCreator::bind(ClassBuilder<layerCreator>& b) {
  b.field("mainScreenCanvas", &layerCreator::mainScreenCanvas)
      .field("EditingScreen", &layerCreator::EditingScreen)
      .field("CaptureObject", &layerCreator::CaptureObject)
      .field("currentFullScreenObject", &layerCreator::currentFullScreenObject)
      .field("captureObject", &layerCreator::captureObject)
      .field("camera", &layerCreator::camera)
      .field("bgParent", &layerCreator::bgParent)
      .field("frameImg", &layerCreator::frameImg)
      .field("videoArea", &layerCreator::videoArea)
      .field("textElementInScrollerParent", &layerCreator::textElementInScrollerParent)
      .field("TextEditScreen", &layerCreator::TextEditScreen)
      .field("BGPopup", &layerCreator::BGPopup)
      .field("FramePopup", &layerCreator::FramePopup)
      .field("StickerPopup", &layerCreator::StickerPopup)
      .field("FontColorPopup", &layerCreator::FontColorPopup)
      .field("FontGradientColorPopup", &layerCreator::FontGradientColorPopup)
      .field("PatternPopup", &layerCreator::PatternPopup)
      .field("FontButtons", &layerCreator::FontButtons)
      .field("ShadowControll", &layerCreator::ShadowControll)
      .field("D_Rotation", &layerCreator::D_Rotation)
      .field("bottomButtons", &layerCreator::bottomButtons)
      .field("layerToggle", &layerCreator::layerToggle)
      .field("startUpBranch", &layerCreator::startUpBranch);
  b.operation("OnLowMemory", &layerCreator::OnLowMemory);
}

} // namespace letrova
