#pragma once

// The real app put together (AppAssembly: scripted device services, the renderer, the frame loop) on the real
// screens, with HOME and the XDG folders in a temporary folder and the servers pointed at a closed port, for the
// tests of saving, the editor reset and the creations list. Frames run only when a test asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppAssembly.h"
#include "hub/layerCreator.h"
#include "export/CaptureControl.h"
#include "export/MyCreation.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Node.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova::test {

class ExportScene : public ::testing::Test {
 protected:
  ExportScene();
  ~ExportScene() override;

  // (Re)starts the app on a screen of that size and waits for the album's listing (unless told not to); the album
  // and the private folders are kept.
  void start(Vec2 screenSize = {1080.0f, 1920.0f}, bool waitForTheListing = true);
  // Runs n frames of 1/60 s.
  void frames(int n = 1);
  // Runs frames until the worker pool handed back every picture it was asked for (and the tasks awaiting them ran).
  void settlePictures();
  // The node at an absolute path; throws when there is none.
  Node& at(const std::string& path) const;

  // Opens the editing screen on an empty canvas, as the Create button does.
  void openBlankCreation();
  // A text layer as the canvas builder makes one.
  Node& addText(const std::string& text);
  // The save control, answered yes, and the frame that runs the capture.
  void saveAnsweringYes();

  layerCreator& editor() const { return *layerCreator::_instance(app().scene()); }
  CaptureControl& capture() const { return editor().part<CaptureControl>(); }
  MyCreation& creations() const { return *capture().myCreation; }
  ScriptedDeviceControls& scripted() const { return m_app->devices().scripted; }
  App& app() const { return m_app->app(); }

  // The album folder (public pictures + "/Letrova") and the persistent data path.
  std::string albumFolder() const { return (home / "Pictures" / "Letrova").string(); }
  std::string persistentFolder() const { return (home / ".local/share/letrova").string(); }
  // The files in a folder, by name, sorted; none for a missing folder.
  static std::vector<std::string> filesIn(const std::string& folder);
  // The creations list's items, in order.
  std::vector<Node*> items() const;
  const std::vector<std::string>& toasts() const { return m_app->devices().toast->history(); }

  testing::TempFolder root;
  std::filesystem::path home;
  std::string logged;  // every log line of the app, one a line

 private:
  testing::EnvironmentGuard m_environment;
  std::unique_ptr<AppAssembly> m_app;
};

// The share of pixels of a picture whose alpha satisfies a test, and simple counts of it.
struct AlphaCensus {
  long clear = 0;    // alpha 0
  long opaque = 0;   // alpha 255
  long between = 0;  // anything else
};
AlphaCensus alphaCensus(const gfx::Texture& picture);

}  // namespace letrova::test
