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

}  // namespace letrova
