#pragma once
// Undo and redo of every edit on the canvas. A step is the state of the canvas at the end of a gesture or an
// operation: the background and the frame (colour and picture) and each layer with its row, kept as a copy made by
// clone() beside the layer's state text (LayerStateText.h), so that whatever a part keeps in its views and fields
// (text, colours, font, pattern, shadows, arc, tilt, place, size, scale, drawing order) comes back as it was.
// Copies share their pictures with the canvas, and consecutive steps in which a layer is the same share its copy.
//
//   the editor opens          the canvas as it is becomes the first step
//   a gesture ends            (a finger or the mouse lifted or cancelled) the canvas is compared with the current
//                             step; when it differs it becomes a new step and the steps after the current one go
//   recordEditStep()          the same, for an operation that no gesture ends (a key: Enter in the text popup,
//                             Delete of a layer), so that the undo control lights at once
//   the end of that frame     after the layout, the step just made (or the first one) is brought up to date, so
//                             that what the layout fits to the edit (a text layer's size) belongs to it
//   recordUndoStep()          a step at once, not brought up to date (the driver, a finished download, tests)
//   undo() / redo()           the canvas becomes the step before / after the current one; every layer is
//                             deselected
//   the editor closes         the steps are dropped
//   hasUnsavedChanges()       the canvas differs from the first step or from the canvas at markSaved() (a save
//                             that stays in the editor): an undo back to it leaves nothing unsaved
//
// At most kMaxSteps steps are kept behind the current one. The comparison leaves out the selection (the handles of
// the selected layer), so selecting is not an edit. The copies wait under a hidden node of the controller.
//
// What it costs: the live layers' state texts are kept between calls and written again only for a layer whose
// subtree revision (Node.h, "Change tracking") moved, and only its own line for a layer that was moved, turned or
// scaled; they are written afresh for every layer when a step is recorded. (A field that a component writes
// without counting a change, and that nothing drawn shows, is seen only then.) Undo and redo find the layers by the
// node they were recorded from and set on the live nodes only what differs (InPlaceRestore.h): a layer is
// destroyed and copied back only when its nodes or components changed (it was added, removed or rebuilt).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hub/HubPart.h"
#include "platform/geometry/Color.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Task.h"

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
  // The same for the end of an edit, with the step brought up to date at the end of the frame (after the layout).
  void recordEditStep();
  // Forgets every step (the next frame of an open editor starts again from the canvas as it is then).
  void clearHistory();

  bool canUndo() const { return m_current > 0; }
  bool canRedo() const { return m_current + 1 < m_steps.size(); }
  // The number of steps kept, the current one included.
  std::size_t stepCount() const { return m_steps.size(); }

  // Whether the canvas differs from what was opened or last saved (markSaved): what leaving would lose.
  bool hasUnsavedChanges() const;
  // The canvas as it is now counts as saved.
  void markSaved();

  // A text that is equal for two canvases exactly when they would draw the same (the selection aside), written
  // afresh.
  std::string canvasKey() const;
  // Appends a layer's state text (LayerStateText.h: its own line, then the rest) to out, from what the history
  // keeps while the layer has not changed since it was last written: what a draft keeps of each layer, and of the
  // background and the frame, which take the same form.
  void appendLayerStateText(std::string& out, const Node& layer) const;

  static void bind(PartBuilder<layerCreator, UndoHistory>& b);

 protected:
  void onCreated() override;
  void onFrame() override;

 private:
  struct Picture {
    Color color;
    gfx::TexturePtr texture;
    bool operator==(const Picture& other) const { return color == other.color && texture.get() == other.texture.get(); }
  };
  // One layer's state text: its own line apart from the rest (LayerStateText.h), which steps and the kept texts
  // of the live layers share.
  struct LayerKey {
    std::uint64_t id = 0;  // the node it was written from
    std::string own;
    std::shared_ptr<const std::string> body;
    bool operator==(const LayerKey& other) const {
      return own == other.own && (body == other.body || *body == *other.body);
    }
  };
  struct Keys {
    Picture background;
    Picture frame;
    std::vector<LayerKey> layers;  // in drawing order
    bool operator==(const Keys&) const;
  };
  // A hidden node with the layer's copy (child 0) and its row's (child 1, or an empty node named "NoRow").
  struct LayerCopy {
    NodeRef node;
  };
  struct SavedLayer {
    std::shared_ptr<LayerCopy> copy;
    int rowIndex = -1;  // the row's place in the layer list
  };
  struct Step {
    Keys keys;
    std::vector<SavedLayer> saved;  // beside keys.layers
  };
  // What is kept of a live layer's state text, and what it was written from.
  struct Kept {
    std::uint64_t revision = 0;
    LayerKey key;
  };
  // The layer's kept texts, its body written again when the subtree changed since (or always when fresh).
  Kept& keptWithBody(const Node& layer, bool fresh) const;

  bool editorOpen() const;
  Task settleWhenFrameEnds();
  // The current step, made in this frame, becomes the canvas as it is after the layout.
  void settle();
  // recordUndoStep; true when a step was added. current is the canvas now (as kept); it becomes what was compared.
  bool recordIfChanged(Keys& current);
  // The canvas's state: with fresh, every text written anew; otherwise from what is kept where it still holds.
  Keys currentKeys(bool fresh) const;
  // The layer's key as kept, brought up to date: a reference into what is kept, good until the history next forgets
  // the layers that are gone.
  const LayerKey& keyOf(const Node& layer, bool fresh) const;
  void keep(const Node& layer, const LayerKey& key) const;
  std::vector<Node*> liveLayers() const;
  std::unique_ptr<Step> takeStep(Keys keys);
  // The canvas becomes step; current is its state now.
  void restore(const Step& step, const Keys& current);
  // A new layer and row from a copy, as the last ones; returns the layer.
  Node& place(const Node& copy);
  Node* rowOf(const Node& layer) const;
  // The live node that the layer recorded from id has become, or nullptr.
  Node* liveNode(std::uint64_t id, const std::unordered_map<std::uint64_t, Node*>& live) const;
  void dropStep(Step& step);
  void showAvailability();

  NodeRef m_holder;
  // The canvas as opened (the first step, brought up to date) or as last saved.
  std::optional<Keys> m_saved;
  std::deque<std::unique_ptr<Step>> m_steps;
  std::size_t m_current = 0;
  bool m_recordPending = false;
  // The step that the end of this frame brings up to date: made in this frame, still the last and current one.
  const Step* m_settling = nullptr;
  // The live layers' state texts, by node id.
  mutable std::unordered_map<std::uint64_t, Kept> m_kept;
  // Layers copied back in place of others: the id recorded in the steps, and the node that took its place.
  std::unordered_map<std::uint64_t, std::uint64_t> m_replacedBy;
};

}  // namespace letrova
