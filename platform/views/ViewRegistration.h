#pragma once

namespace letrova {

class ComponentRegistry;
class Node;

// Registers the views under their names: "ImageView", "TextView", "CanvasGroup", "GradientEffect", "SoftMask",
// "DropShadowEffect". Mesh effects register themselves with their own names (they are the app's). Every view has an
// "enabled" field (the component's own switch), so that a description can start an effect switched off and a clone
// keeps it so.
void registerViewComponents(ComponentRegistry& registry);

// The layout pass of the views: brings the geometry of every shown text view under root up to date (this is where
// mesh effects run). The frame loop calls it in its layout step; drawing catches up on anything changed later.
void updateViewGeometry(Node& root);

}  // namespace letrova
