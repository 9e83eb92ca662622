#pragma once

// The platform services a run of the app hands to its scene: the device services and the HTTP client. Make it
// before the App, so that it outlives the scene that uses it, then attach() it to the app.

#include <string>

#include "platform/device/DeviceServices.h"
#include "platform/net/HttpClient.h"

namespace letrova {

class App;

class AppServices {
 public:
  enum class Devices { Scripted, Desktop };

  // The scripted device set for the headless driver (storage roots after the XDG conventions of the environment),
  // or the desktop set for the window. packagedAssetsFolder is the folder of the files shipped with the app.
  AppServices(Devices devices, const std::string& packagedAssetsFolder);
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  // Puts the services into app's scene, pumps the HTTP client and the device services in its network step, and
  // from then on gives the device services the app's clock and log.
  void attach(App& app);

  DeviceServices& device() { return m_device; }
  HttpClient& http() { return m_http; }

 private:
  App* m_app = nullptr;
  DeviceServices m_device;
  HttpClient m_http;
};

}  // namespace letrova
