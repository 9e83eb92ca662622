#pragma once

// The editor controller with its start-up, the catalog download chain, the image cache and the font and pattern
// lists, in an app with scripted device services whose data root lies in the fixture's folder, against a real
// content server on loopback (ServedFolderTest). The three servers are the served folder, as in the demo content:
// the font server under "fontserver/", the advertisement server under "adserver/".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/layerCreator.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/App.h"
#include "platform/net/DownloadService.h"
#include "platform/workers/WorkerPool.h"
#include "tests/platform/net/ServedFolderTest.h"

namespace letrova::test {

class ContentScene : public ServedFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the eight catalog files and the feed under the served root, each holding a small catalog of its own
  // name ({"<name>": "<version>"}); the font catalog is encrypted with the default pass phrase.
  void serveCatalogs(const std::string& version);
  // The data root of the launches (it exists from SetUp on, so that tests can leave earlier copies in it).
  std::string dataRoot() const { return m_dataRoot; }
  // The path of a catalog file under the data root: folder ("/BG_IMAGES_JSON") + "/" + name.
  std::string cached(const std::string& folder, const std::string& name) const;

  // Starts the app on the scene (the real screens when realScreens, else a small one); online when the server
  // answers the probe. The hooks are the catalog readers the chain calls, recorded in calls.
  void launch(bool online, bool realScreens = false);
  // Steps frames, with short sleeps for the network, until condition holds (about 15 seconds at most).
  bool runUntil(const std::function<bool()>& condition);
  // Steps n frames.
  void runFrames(int n);

  layerCreator& hub() const;
  // The node at an absolute path; throws when there is none.
  Node& at(const std::string& path) const;
  // Presses and releases at the centre of node, a frame each, as a finger would.
  void tap(const Node& node);

  // The reader calls in the order they came: "setStickerContentData", "ReadingJSON".
  std::vector<std::string> calls;
  // The logged lines.
  std::string logged;
  std::unique_ptr<App> app;
  DeviceServices device;
  std::unique_ptr<DownloadService> downloads;
  // The app's worker threads (the image cache decodes and writes its pictures there); ends before app.
  std::unique_ptr<WorkerPool> workers;

 private:
  std::string m_dataRoot;
};

}  // namespace letrova::test
