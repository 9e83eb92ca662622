#pragma once

// The real screens (screens/main.xml) in an App with every component type of the app, the controls' layout pass and
// scripted device services in a temporary folder, on the editing screen. Touches go through the App's input like
// a finger's, one frame per step; the screen size is chosen per test, so the scale factor is too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"

namespace letrova::test {

class EditorApp {
 public:
  // The screens on a screen of this many pixels (1080 x 1920 is scale factor 1).
  explicit EditorApp(Vec2 screenPixels = {1080.0f, 1920.0f});
  ~EditorApp();
  EditorApp(const EditorApp&) = delete;
  EditorApp& operator=(const EditorApp&) = delete;

  // The node at an absolute path; throws when there is none.
  Node& at(const std::string& path) const;
  LayerOperations& layerOps() const { return editor->part<LayerOperations>(); }
  LayerSelection& selection() const { return editor->part<LayerSelection>(); }
  // The layers (children 1 and up of the layer area).
  std::vector<Node*> layers() const;
  // Types text into the popup and confirms, as a user does; runs a frame.
  Node& typeLayer(const std::string& text);
  // An image layer as a sticker button places one, at (x, y) canvas units, 200 x 200.
  Node& addSticker(float x, float y);

  // Runs n frames.
  void frames(int n = 1);
  // The centre of a node on the screen (pixels, origin bottom-left).
  static Vec2 centreOf(const Node& node);
  // Press and release at a point (one frame each).
  void tap(Vec2 at);
  void tap(const Node& node) { tap(centreOf(node)); }
  // Press at from, move by delta in steps equal moves of one frame each, release; the modifier keys held (Key.h)
  // throughout, let go after.
  void drag(Vec2 from, Vec2 delta, int steps = 10, unsigned held = 0);
  void drag(const Node& node, Vec2 delta, int steps = 10, unsigned held = 0) {
    drag(centreOf(node), delta, steps, held);
  }
  // Two touches 200 pixels apart around centre move until their distance is factor times that, then lift.
  void pinch(Vec2 centre, float factor, int steps = 10);

  // The selected layer's node, or nullptr.
  Node* selectedLayer() const;
  // True while the layer shows its handles.
  static bool handlesShown(const Node& layer);

  std::string tempRoot;
  // What the app logged.
  std::vector<std::string> log;
  DeviceServices services;
  App app;
  layerCreator* editor = nullptr;

 private:
  int m_nextTouch = 1;
};

}  // namespace letrova::test
