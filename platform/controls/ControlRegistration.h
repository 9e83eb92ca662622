#pragma once

namespace letrova {

class App;
class ComponentRegistry;
class Node;

// Registers the controls under their names: "Button", "Toggle", "ToggleGroup", "Slider", "InputField",
// "ScrollView", "VerticalLayoutGroup", "ReorderableList", "RecyclingListView", "ColorPicker".
void registerControlComponents(ComponentRegistry& registry);

// The layout pass of the controls, for the frame loop's layout step: scroll views under root glide and pull back
// for dt seconds, then every shown vertical layout group places its children (inner groups before the groups
// that hold them, so fitted heights are known), then recycling lists bring their rows in line with the viewport.
void updateControlLayout(Node& root, float dt);

// Adds updateControlLayout over the app's scene, with the frame's length, to the app's layout passes; returns the
// hook id.
int addControlLayoutPass(App& app);

}  // namespace letrova
