#pragma once
// The editor controller's start-up, once per launch of the editor scene:
//   created             ask for the write, then the read permission; let the main camera draw the capture UI root;
//                       subscribe OnLowMemory to the low-memory notification; keep the screen from sleeping;
//                       resolve the data root when it is still empty; create the album folder under the public
//                       pictures folder and then every start-up folder of the data root, in the storage layout's
//                       order. A folder that cannot be created ends these steps there (the error is logged with the
//                       controller's node); the folders before it exist.
//   before first frame  start the connectivity probe with startUpDecision as its action.
//   probe answered      startUpDecision: online runs startUpActions.onlineStart (the catalog download chain and the
//                       advertisement feed), offline runs startUpActions.offlineStart (the cached catalogs). The app
//                       wires both; the branch taken is logged and kept in startUpBranch either way.
// Services it uses from its scene: DeviceServices (storage, permissions, low memory, screen sleep) and HttpClient.

#include <functional>
#include <string>

#include "hub/HubPart.h"
#include "platform/device/LowMemoryNotifier.h"
#include "platform/scene/Completion.h"
#include "platform/scene/Task.h"

namespace letrova {

class ComponentRegistry;
class Scene;
class StoragePaths;

class StartUp : public HubPart {
 public:
  struct StartUpActions {
    // Online: start the advertisement feed download and the catalog download chain, side by side.
    std::function<void(layerCreator&)> onlineStart;
    // Offline: build the home template catalog and the pickers from the cached catalog files.
    std::function<void(layerCreator&)> offlineStart;
  };
  // What the start-up decision runs in the registry's assembly; set while the folders register.
  static StartUpActions& startUpActions(const ComponentRegistry& registry);

  // "" until the probe has answered, then "online" or "offline": the branch the start-up decision took.
  std::string startUpBranch;

  // Resolves the data root: the device's private data folder, or, when that query fails, the absolute normalised
  // persistent data path. Stores it as scene's data root (Const::appDataStorePath, without a trailing "/") and
  // returns it; throws std::runtime_error naming the path, storing nothing, when it is not absolute.
  static std::string datPathFolder(const Scene& scene, const StoragePaths& storage);
  // The public pictures folder, or the persistent data path when that query fails; stores nothing.
  static std::string GetAndroidExternalStoragePath(const StoragePaths& storage);

  // Complete once start-up's sweep of the album's leftovers (on a worker) is done; complete at once when none runs.
  // A frame task that writes to the album or lists it awaits it first: a staging file of a save made during the
  // sweep would be taken for a leftover.
  static Completion albumSwept(const Scene& scene);

  // Frame task: the connectivity probe of Const::probeUrl(). Sets isInternetAvailable, then calls action with it.
  Task checkInternetConnection(std::function<void(bool)> action);
  // The probe's action at start-up: runs the online or the offline start (see the top of this file).
  void startUpDecision(bool isConnected);
  // The low-memory handler: releases the loaded fonts and pictures that nothing uses any more.
  void OnLowMemory();

  static void bind(PartBuilder<layerCreator, StartUp>& b);

 protected:
  void onCreated() override;
  void beforeFirstFrame() override;
  void onDestroyed() override;

 private:
  // Creates path (and its parents) unless it is a folder already; throws std::filesystem::filesystem_error naming
  // the path when it cannot (no permission, no space, a file in the way).
  static void createFolderIfMissing(const std::string& path);

  LowMemoryNotifier* m_lowMemory = nullptr;
  LowMemoryNotifier::Subscription m_lowMemorySubscription = 0;
};

}  // namespace letrova
