#pragma once
// Undo and redo of every edit on the canvas. A step is the state of the canvas at the end of a gesture or an
// operation: the background and the frame (colour and picture) and a copy of every layer with its row, made by
// clone(), so that whatever a part keeps in its views and fields (text, colours, font, pattern, shadows, arc, tilt,
// place, size, scale, drawing order) comes back as it was. Copies share their pictures with the canvas.
//
//   the editor opens          the canvas as it is becomes the first step
//   a gesture ends            (a finger or the mouse lifted or cancelled) the canvas is compared with the current
//                             step; when it differs it becomes a new step and the steps after the current one go
//   recordUndoStep()          the same, for an operation that no gesture ended (the driver, a finished download)
//   undo() / redo()           the canvas becomes the step before / after the current one; every layer is
//                             deselected
//   the editor closes         the steps are dropped
//
// At most kMaxSteps steps are kept behind the current one. The comparison leaves out the selection (the handles of
// the selected layer), so selecting is not an edit. The copies wait under a hidden node of the controller.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "canvas/HubPart.h"
#include "platform/geometry/Color.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class ImageView;

class UndoHistory : public HubPart {
 public:
  static constexpr std::size_t kMaxSteps = 60;

  // The undo and redo controls, dimmed while there is nothing to undo or redo (set by the screen description).
  NodeRef undoButton;
  NodeRef redoButton;

  // The canvas goes back one step (nothing when there is none).
  void undo();
  // The canvas goes forward one step (nothing when there is none).
  void redo();
  // Makes the canvas as it is now a step when it differs from the current one.
  void recordUndoStep();
  // Forgets every step (the next frame of an open editor starts again from the canvas as it is then).
  void clearHistory();

  bool canUndo() const { return m_current > 0; }
  bool canRedo() const { return m_current + 1 < m_steps.size(); }
  // The number of steps kept, the current one included.
  std::size_t stepCount() const { return m_steps.size(); }

  // A text that is equal for two canvases exactly when they would draw the same (the selection aside).
  std::string canvasKey() const;

  static void bind(PartBuilder<layerCreator, UndoHistory>& b);

 protected:
  void onCreated() override;
  void onFrame() override;

 private:
  struct Picture {
    Color color;
    gfx::TexturePtr texture;
  };
  // The canvas's state as text: the background and frame, and each layer (in drawing order) on its own, so that a
  // step can be restored by replacing only the layers that differ.
  struct Keys {
    std::string pictures;
    std::vector<std::string> layers;
    bool operator==(const Keys&) const = default;
  };
  struct Step {
    Keys keys;
    Picture background;
    Picture frame;
    NodeRef copies;  // a hidden node: child 2i is layer i, child 2i + 1 its row (or an empty node)
  };

  bool editorOpen() const;
  // recordUndoStep; true when a step was added.
  bool recordIfChanged();
  bool recordIfChanged(const Keys& current);
  Keys currentKeys() const;
  std::vector<Node*> liveLayers() const;
  std::unique_ptr<Step> takeStep(Keys keys);
  // The canvas becomes step; current is its state now.
  void restore(const Step& step, const Keys& current);
  // A copy of a layer and its row onto the canvas, at the given places (-1: last).
  void place(const Node& layerCopy, const Node& rowCopy, int layerIndex, int rowIndex);
  void dropStep(Step& step);
  void showAvailability();

  NodeRef m_holder;
  std::deque<std::unique_ptr<Step>> m_steps;
  std::size_t m_current = 0;
};

}  // namespace letrova
