#include "app/AppAssembly.h"

#include <stdexcept>

#include "platform/views/ViewAssets.h"

#include "app/ComponentCatalog.h"
#include "platform/controls/ControlRegistration.h"
#include "platform/device/DesktopDialogService.h"
#include "platform/device/GalleryService.h"
#include "platform/screen/ScreenLoader.h"
#include "shell/Const.h"

namespace letrova {

namespace {

DeviceServices makeDevices(AppAssembly::Devices kind, ToastService::Clock clock, DeviceLog log,
                           const std::string& assets, std::optional<StorageLayout> storage) {
  if (kind == AppAssembly::Devices::Scripted) {
    ScriptedDeviceOptions options;
    options.layout = std::move(storage);
    options.packagedAssetsFolder = assets;
    options.clock = std::move(clock);
    options.log = std::move(log);
    return makeScriptedServices(std::move(options));
  }
  if (storage) throw std::invalid_argument("a fixed storage layout is only for scripted devices");
  DesktopDeviceOptions options;
  options.packagedAssetsFolder = assets;
  options.clock = std::move(clock);
  options.log = std::move(log);
  return makeDesktopServices(std::move(options));
}

// The type of the screens' own texts.
constexpr const char* kTitleFont = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf";
constexpr const char* kBodyFont = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

AppConfig configFor(Vec2 screenSize) {
  AppConfig config;
  config.screenSize = screenSize;
  return config;
}

}  // namespace

AppAssembly::AppAssembly(Vec2 screenSize, Devices devices, const std::filesystem::path& packagedAssetsFolder,
                         std::optional<StorageLayout> storage)
    // The clock and the log are only read once frames run, when the App exists.
    : m_devices(makeDevices(
          devices, [this] { return m_app.time(); }, [this](std::string_view message) { m_app.log().info(message); },
          packagedAssetsFolder.string(), std::move(storage))),
      m_app(configFor(screenSize)),
      m_renderer(m_app.scene(), static_cast<int>(screenSize.x), static_cast<int>(screenSize.y)),
      m_toast([this] { return m_devices.toast->current().value_or(""); }),
      m_dialog(
          [this]() -> std::optional<DialogCard> {
            const DesktopDialogService* dialogs = desktopDialogs();
            const ConfirmRequest* open = dialogs ? dialogs->open() : nullptr;
            if (!open) return std::nullopt;
            return DialogCard{open->title, open->message, open->yesLabel, open->noLabel};
          },
          kTitleFont, kBodyFont) {
  ComponentCatalog::registerAll(m_app.registry());

  Services& services = m_app.scene().services();
  services.set<HttpClient>(&m_http);
  services.set<WorkerPool>(&m_workers);
  services.set<DownloadService>(&m_downloads);
  services.set<DeviceServices>(&m_devices);
  services.set<StoragePaths>(m_devices.storage.get());
  services.set<PermissionService>(m_devices.permissions.get());
  services.set<GalleryService>(m_devices.gallery.get());
  services.set<ShareService>(m_devices.share.get());
  services.set<ReviewService>(m_devices.review.get());
  services.set<DialogService>(m_devices.dialogs.get());
  services.set<ToastService>(m_devices.toast.get());
  services.set<UrlOpener>(m_devices.urls.get());
  services.set<LowMemoryNotifier>(m_devices.lowMemory.get());
  services.set<ScreenSleepService>(m_devices.screenSleep.get());

  m_app.addNetworkPump([this] { m_http.pump(); }, [this] { return m_http.busy(); });
  m_app.addNetworkPump([this] { m_devices.pump(); }, [this] { return m_devices.busy(); });
  // An idle window wakes when the toast on screen is due to go.
  m_app.addWakeSource([this] { return m_devices.toast->expiry(); });
  // The controls place their nodes before the renderer lays out text and draws.
  addControlLayoutPass(m_app);
  m_renderer.attach(m_app);
  // libcurl, the first frame does without: the probe sent before it starts in the next frame. Loaded while the first
  // frame is made, it would hold the loader's lock that the first use of each thread-local cache takes, and stall it.
  m_loadCurl = m_app.addDrawPass([this] {
    m_http.loadLibrary();
    m_app.removeHook(m_loadCurl);
  });
  m_renderer.setOverlay(
      [this](gfx::Painter& screen) {
        m_dialog.draw(screen);
        m_toast.draw(screen);
      },
      [this] { return m_dialog.state() + '\x1f' + m_toast.state(); });
  // What the renderer keeps between frames (rasters, text coverages, pictures at their drawn sizes) is rebuilt on
  // demand; the system asking for memory gets it back.
  if (m_devices.lowMemory) m_lowMemory = m_devices.lowMemory->subscribe([this] { m_renderer.dropCaches(); });
}

AppAssembly::~AppAssembly() {
  if (m_devices.lowMemory) m_devices.lowMemory->unsubscribe(m_lowMemory);
}

DesktopDialogService* AppAssembly::desktopDialogs() {
  return dynamic_cast<DesktopDialogService*>(m_devices.dialogs.get());
}

void AppAssembly::loadScreens(const std::filesystem::path& screensFolder) {
  // Pictures the screen description names by file name ship in its assets folder.
  ViewAssets::setTextureResolver(m_app.registry(), ViewAssets::folderTextureResolver(screensFolder / "assets"));
  ScreenLoader(m_app.scene(), screensFolder).loadFile("main.xml", m_app.root());
}

}  // namespace letrova
