#include "platform/controls/ControlRegistration.h"

#include "platform/controls/Button.h"
#include "platform/controls/ColorPicker.h"
#include "platform/controls/HorizontalLayoutGroup.h"
#include "platform/controls/InputField.h"
#include "platform/controls/RecyclingListView.h"
#include "platform/controls/ReorderableList.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/scene/App.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace letrova {

void registerControlComponents(ComponentRegistry& registry) {
  registry.registerComponent<Button>("Button");
  registry.registerComponent<Toggle>("Toggle");
  registry.registerComponent<ToggleGroup>("ToggleGroup");
  registry.registerComponent<Slider>("Slider");
  registry.registerComponent<InputField>("InputField");
  registry.registerComponent<ScrollView>("ScrollView");
  registry.registerComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.registerComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.registerComponent<ReorderableList>("ReorderableList");
  registry.registerComponent<RecyclingListView>("RecyclingListView");
  registry.registerComponent<ColorPicker>("ColorPicker");
}

void updateControlLayout(Node& root, float dt) {
  for (ScrollView* s : root.getComponentsInChildren<ScrollView>()) {
    if (s->isShown()) s->advance(dt);
  }
  // Depth-first order lists a group before the groups inside it; the inner ones go first, whichever way each
  // one runs, so that a group that fits its content has its size before the group around it places it.
  const auto groups = root.getComponentsInChildren<LayoutGroup>();
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if ((*it)->isShown()) (*it)->applyLayout();
  }
  for (RecyclingListView* list : root.getComponentsInChildren<RecyclingListView>()) {
    if (list->isShown()) list->refresh();
  }
}

int addControlLayoutPass(App& app) {
  return app.addLayoutPass([&app] { updateControlLayout(app.root(), static_cast<float>(app.clock().deltaTime())); });
}

}  // namespace letrova
