#pragma once
// The editor controller: the hub that every other component reaches through layerCreator::_instance. Sections:
// shared instance and static state, start-up hooks, fields of the screen description, selection, start-up.
//
// Start-up, once per launch of the editor scene:
//   created             ask for the write, then the read permission; become the shared instance when there is
//                       none; let the main camera draw the capture UI root; subscribe OnLowMemory to the low-memory
//                       notification; keep the screen from sleeping; resolve the data root when it is still empty;
//                       create the album folder under the public pictures folder and then every start-up folder of
//                       the data root, in the storage layout's order. A folder that cannot be created ends these
//                       steps there (the error is logged by the platform with this node); the folders before it exist.
//   before first frame  start the connectivity probe with startUpDecision as its action.
//   probe answered      startUpDecision: online runs startUpActions.onlineStart (the catalog download chain and the
//                       advertisement feed), offline runs startUpActions.offlineStart (the cached catalogs). The app
//                       wires both; the branch taken is logged and kept in startUpBranch either way.
//
// Services it uses from its scene: DeviceServices (storage, permissions, low memory, screen sleep) and HttpClient.
// Components of higher folders add their operations on the hub from their own folders.

#include <functional>
#include <string>
#include <vector>

#include "platform/device/LowMemoryNotifier.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class Camera;
class ImageView;
class SoftMask;
class StoragePaths;
class TextView;
class Toggle;
class UiRoot;

class layerCreator : public Component {
 public:
  // ---- Shared instance and static state ----

  // The shared controller: the first one created, for as long as it lives (none afterwards, until another is made).
  static Ref<layerCreator> _instance;
  // The connectivity probe's answer; false until it answers. Written only by the probe.
  static bool isInternetAvailable;
  // The tag of the last tool control pressed; the colour picker bindings read it.
  static std::string clickedButton;

  // ---- Start-up hooks (wired by the app; the parts they start live in higher folders) ----

  struct StartUpActions {
    // Online: start the advertisement feed download and the catalog download chain, side by side.
    std::function<void(layerCreator&)> onlineStart;
    // Offline: build the home template catalog and the pickers from the cached catalog files.
    std::function<void(layerCreator&)> offlineStart;
  };
  // What the start-up decision runs; set before the scene is loaded.
  static StartUpActions startUpActions;

  // ---- Screens (set by the screen description) ----

  NodeRef mainScreenCanvas;  // the home screen
  NodeRef EditingScreen;     // the editing screen
  NodeRef CaptureObject;     // the canvas node: background, frame and layer area
  NodeRef currentFullScreenObject;  // the home catalog row whose full-screen list is open, or none

  // ---- Canvas ----

  Ref<UiRoot> captureObject;  // the UI root holding the editing area
  Ref<Camera> camera;         // the capture camera; its node is inactive except during a capture
  Ref<ImageView> bgParent;    // the background
  Ref<ImageView> frameImg;    // the full-screen frame
  NodeRef videoArea;          // the layer area: child 0 is the base node, the layers follow in drawing order
  NodeRef textElementInScrollerParent;  // the layer list: row k stands for the layer at position k + 1

  // ---- Editing panels, in the order they are closed ----

  NodeRef TextEditScreen;
  NodeRef BGPopup;
  NodeRef FramePopup;
  NodeRef StickerPopup;
  NodeRef FontColorPopup;
  NodeRef FontGradientColorPopup;
  NodeRef PatternPopup;
  NodeRef FontButtons;
  NodeRef ShadowControll;
  NodeRef D_Rotation;
  NodeRef bottomButtons;   // the bottom tool bar
  Ref<Toggle> layerToggle; // opens the layer panel

  // ---- Selection (set only by the selecting operation; empty at start) ----

  std::vector<Ref<TextView>> selectedText;      // the selected layer's text views
  std::vector<Ref<TextView>> maskSelectedText;  // the selected layer's mask copies of them
  std::vector<Ref<SoftMask>> shadowMasks;       // the selected layer's shadow masks

  // ---- Start-up ----

  // "" until the probe has answered, then "online" or "offline": the branch the start-up decision took.
  std::string startUpBranch;

  // Resolves the data root: the device's private data folder, or, when that query fails, the absolute normalised
  // persistent data path. Stores it in Const::appDataStorePath (without a trailing "/") and returns it.
  static std::string datPathFolder(const StoragePaths& storage);
  // The public pictures folder, or the persistent data path when that query fails; stores nothing.
  static std::string GetAndroidExternalStoragePath(const StoragePaths& storage);

  // Frame task: the connectivity probe of Const::probeUrl(). Sets isInternetAvailable, then calls action with it.
  Task checkInternetConnection(std::function<void(bool)> action);
  // The probe's action at start-up: runs the online or the offline start (see the top of this file).
  void startUpDecision(bool isConnected);
  // The low-memory handler: releases the loaded fonts and pictures that nothing uses any more.
  void OnLowMemory();

  static void bind(ClassBuilder<layerCreator>& b);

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

} // namespace letrova
