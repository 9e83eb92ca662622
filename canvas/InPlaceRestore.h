#pragma once

// Undo brings a layer back by setting, on the layer's own nodes, only what differs from the state it goes back to,
// so that a layer that was moved keeps its nodes and what the renderer keeps of them (its rasters are composited at
// the new place instead of drawn again). Only node layout and value fields are set this way (references and events
// stay as they are: they are links, not state); a layer whose nodes, names or components differ is left alone and
// the caller replaces it with a copy.

#include <string_view>

namespace letrova {

class ComponentRegistry;
class Node;

// A layer's state text (LayerStateText.h): its own line and the rest.
struct LayerStateView {
  std::string_view own;
  std::string_view body;
};

// Gives the live layer the state of copy, a copy of the same layer made when its state was `then`; `now` is the
// live layer's state. Returns false, having changed nothing, when only a copy can bring it back.
bool restoreLayerInPlace(Node& live, const Node& copy, LayerStateView now, LayerStateView then,
                         const ComponentRegistry& registry);

// Gives a layer's row in the layer list the layout and value fields of its copy. Returns false, having changed
// nothing, when the two differ in their nodes or components.
bool restoreRowInPlace(Node& live, const Node& copy, const ComponentRegistry& registry);

// Gives the live node and the nodes below it the state written in `state` (its ownLine followed by its bodyText,
// LayerStateText.h), setting only what differs, as a draft brings its layers back. A texture or font field is set
// only to a texture or font that the live nodes already show under the saved name (pictures and fonts are files of
// their own, which the document names). Returns false, having changed nothing, when the state describes other
// nodes or components than the live ones; throws SceneError naming the node and the field for a value that does not
// read.
bool restoreFromStateText(Node& live, std::string_view state, const ComponentRegistry& registry);

}  // namespace letrova
