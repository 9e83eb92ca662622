/*
 * Builds the chosen device services before an App exists and later connects them, with the HTTP
 * client, to that App. The clock and log callbacks capture this and test m_app on each call, so
 * the one assignment in attach() switches both over.
 */
#include "app/AppServices.h"

#include "platform/scene/App.h"

namespace letrova {

AppServices::AppServices(Devices devices, const std::string& packagedAssetsFolder) {
  // Until attach(), the clock stands at 0 and messages go to standard error.
  auto clock = [this] { return m_app ? m_app->time() : 0.0; };
  DeviceLog log = [this](std::string_view message) {
    if (m_app) {
      m_app->log().info(message);
    } else {
      standardErrorDeviceLog()(message);
    }
  };
  if (devices == Devices::Scripted) {
    ScriptedDeviceOptions options;
    options.packagedAssetsFolder = packagedAssetsFolder;
    options.clock = clock;
    options.log = log;
    m_device = makeScriptedServices(std::move(options));
  } else {
    DesktopDeviceOptions options;
    options.packagedAssetsFolder = packagedAssetsFolder;
    options.clock = clock;
    options.log = log;
    m_device = makeDesktopServices(std::move(options));
  }
}

// The app is kept as a raw pointer, so it must stay alive while device services can still ask for
// time or log.
void AppServices::attach(App& app) {
  m_app = &app;
  app.scene().services().set<DeviceServices>(&m_device);
  app.scene().services().set<HttpClient>(&m_http);
  app.addNetworkPump([this] {
    m_http.pump();
    m_device.pump();
  });
}

}  // namespace letrova
