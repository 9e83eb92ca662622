#include "shell/ScreenSwitching.h"

#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/FieldInfo.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/ImageView.h"

namespace letrova {

namespace {

// Invisible, its colour kept: a later background colour keeps its hue until it is set anew.
void hide(ImageView* view) {
  if (!view) return;
  Color color = view->color();
  color.a = 0.0f;
  view->setColor(color);
  view->setTexture(nullptr);
}

// Removes the children of parent from position first on, at the end of the frame (all of them together).
void removeChildrenFrom(Node* parent, int first) {
  if (!parent) return;
  const std::vector<Node*> children = parent->children();
  for (std::size_t i = static_cast<std::size_t>(first); i < children.size(); ++i) {
    if (!children[i]->destroyRequested()) parent->scene().destroy(*children[i]);
  }
}

void setActive(const NodeRef& node, bool active) {
  if (node) node->setActive(active);
}

}  // namespace

void ScreenSwitching::resetAndFreeSpace(bool isMainScreen) {
  layerCreator& editor = hub();
  hide(editor.bgParent.get());
  hide(editor.frameImg.get());
  removeChildrenFrom(editor.videoArea.get(), 1);
  removeChildrenFrom(editor.textElementInScrollerParent.get(), 0);
  setActive(editor.CaptureObject, false);
  setActive(editor.EditingScreen, false);
  setActive(editor.mainScreenCanvas, true);
  if (!isMainScreen) openCreationsTab();
  for (const NodeRef& panel : editor.editingPanels()) setActive(panel, false);
}

void ScreenSwitching::openCreationsTab() {
  // The home catalog controller and the press behaviour belong to folders above the shell: they are reached by
  // their registered names, so the shell includes neither.
  layerCreator& editor = hub();
  if (!editor.mainScreenCanvas) return;
  const ComponentRegistry& registry = editor.scene().registry();
  // A template opened from a category's full-screen list: that list is closed first, or it would cover the tab.
  if (const ComponentType* hubType = registry.typeOf(editor); hubType && hubType->operation("gotoMainScreen"))
    registry.invoke(editor, "gotoMainScreen", {});
  Component* home = registry.componentOn(*editor.mainScreenCanvas, "TamplateData");
  if (!home) return;
  const NodeRef tabRef = registry.field(*home, "myCreationScreen").get<NodeRef>(*home);
  if (!tabRef) return;
  Node& tab = *tabRef;
  if (Toggle* toggle = tab.getComponent<Toggle>()) toggle->setIsOn(true);
  if (Component* press = registry.componentOn(tab, "ButtonClick")) registry.invoke(*press, "press", {});
}

void ScreenSwitching::bind(PartBuilder<layerCreator, ScreenSwitching>& b) {
  b.operation("resetAndFreeSpace", &ScreenSwitching::resetAndFreeSpace, {"isMainScreen"});
}

}  // namespace letrova
