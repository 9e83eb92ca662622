#pragma once

// The running app put together: the device services, the HTTP client, the App (scene, registry, clock, input,
// tasks), the renderer and the toast overlay, wired into the frame loop and into the scene's services:
//
//   network step   pictures the worker pool finished, HTTP transfers, then the device services (picker answers,
//                  finished helper programs)
//   layout step    the controls' layout pass, then text geometry (the renderer's layout)
//   draw step      the renderer draws the screen image (following the app's screen size), an open confirmation's
//                  card over it (the desktop's confirmations are drawn in the app), the toast on top
// The renderer is the scene's Renderer service; the HTTP client and each device service are services too.
//
// The members are declared so that the scene is destroyed before the services its components may still use; the
// worker pool, which registers its pump on the App, goes just before the App (its jobs hold only values).
//
// Assemblies are independent: the editor's state lives in the assembly's scene and registry, so several may run in
// one process, one after another or each on a thread of its own (the batch renderer's workers). Give each one a
// storage layout of its own, since the environment's XDG folders are one per process. The compiled-in
// configuration (Const::configure) is the one thing they share: set it before the first assembly is made.

#include <filesystem>
#include <optional>

#include "platform/device/DeviceServices.h"
#include "platform/device/LowMemoryNotifier.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/render/DialogOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/ToastOverlay.h"
#include "platform/scene/App.h"
#include "platform/workers/WorkerPool.h"

namespace letrova {

class DesktopDialogService;

class AppAssembly {
 public:
  // Which device services the app gets: scripted ones for the headless driver, the desktop's for the window.
  enum class Devices { Scripted, Desktop };

  // An app with every component type registered, for a screen of screenSize pixels. packagedAssetsFolder holds
  // the read-only files shipped with the app (the screen description's assets folder). storage fixes the storage
  // roots of scripted devices (the data root, the pictures folder...); without it they follow the environment's XDG
  // layout. Throws std::invalid_argument when storage is given for desktop devices.
  AppAssembly(Vec2 screenSize, Devices devices, const std::filesystem::path& packagedAssetsFolder = {},
              std::optional<StorageLayout> storage = std::nullopt);
  ~AppAssembly();
  AppAssembly(const AppAssembly&) = delete;
  AppAssembly& operator=(const AppAssembly&) = delete;

  // Loads main.xml of the screen-description folder under the scene root. Throws ScreenError.
  void loadScreens(const std::filesystem::path& screensFolder);

  App& app() { return m_app; }
  Renderer& renderer() { return m_renderer; }
  HttpClient& http() { return m_http; }
  // The threads that decode pictures for the screens (WorkerPool.h).
  WorkerPool& workers() { return m_workers; }
  DeviceServices& devices() { return m_devices; }
  // The desktop's confirmations, which the window answers; nullptr with scripted devices.
  DesktopDialogService* desktopDialogs();

 private:
  DeviceServices m_devices;
  // libcurl is loaded once the first frame is drawn (AppAssembly.cpp).
  HttpClient m_http{HttpClient::LibraryLoad::WhenAsked};
  DownloadService m_downloads{m_http};  // sets the client's stall limit
  App m_app;
  WorkerPool m_workers{m_app};
  Renderer m_renderer;
  ToastOverlay m_toast;
  DialogOverlay m_dialog;
  LowMemoryNotifier::Subscription m_lowMemory = 0;
  App::HookId m_loadCurl = 0;
};

}  // namespace letrova
