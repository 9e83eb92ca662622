#pragma once

// The real screens (screens/main.xml) loaded into a scene with every component type of the app and scripted device
// services in a temporary folder, for the canvas and text tests. Frames are not run: tests call the operations and
// end the frame themselves (endFrame) where removals must take effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/TextView.h"
#include "text/ColorStyles.h"

namespace letrova::test {

class EditorScene : public ::testing::Test {
 protected:
  EditorScene();
  ~EditorScene() override;

  // The controller's parts.
  LayerOperations& layerOps() const { return editor->part<LayerOperations>(); }
  LayerSelection& selection() const { return editor->part<LayerSelection>(); }
  ColorStyles& colors() const { return editor->part<ColorStyles>(); }

  // The node at an absolute path; fails the test when there is none.
  Node& at(const std::string& path) const;
  // The layer area and the layer list.
  Node& layerArea() const { return *editor->videoArea; }
  Node& layerList() const { return *editor->textElementInScrollerParent; }
  // The layers (children 1 and up of the layer area).
  std::vector<Node*> layers() const;
  // A text layer made the way the canvas builder makes one.
  Node& addText(const std::string& text) { return layerOps().setTamplateName(text); }
  // A text layer made by typing into the popup and confirming.
  void typeAndConfirm(const std::string& text);
  // Carries out the removals requested so far, as the end of a frame does.
  void endFrame() { scene.processDestroyed(); }

  static objectEdit& edit(const Node& layer);
  // Text view i of the layer's editText.
  static TextView& view(const Node& layer, std::size_t i);
  // The alpha of the layer's handle group.
  static float handleAlpha(const Node& layer);
  // The names of the editing panels that are active.
  std::vector<std::string> openPanels() const;
  // The toasts shown so far.
  const std::vector<std::string>& toasts() const { return services.toast->history(); }

  std::string tempRoot;
  ComponentRegistry registry;
  Log log;
  DeviceServices services;
  Scene scene{registry, log};
  layerCreator* editor = nullptr;
};

}  // namespace letrova::test
