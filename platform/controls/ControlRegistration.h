#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the controls under their names: "Button", "Toggle", "ToggleGroup", "Slider", "InputField",
// "ScrollView", "VerticalLayoutGroup", "ReorderableList", "RecyclingListView", "ColorPicker".
void registerControlComponents(ComponentRegistry& registry);

}  // namespace letrova
