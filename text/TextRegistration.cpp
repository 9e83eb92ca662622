/*
 * Connects the text classes to the scene system in one call. Parts are attached to layerCreator
 * and so need it registered already, while components stand alone under a name.
 */
#include "text/TextRegistration.h"

#include "platform/scene/ComponentRegistry.h"
#include "text/ColorController.h"
#include "text/ColorPickerBinding.h"
#include "text/ColorStyles.h"
#include "text/ArcText.h"
#include "text/LetterStyles.h"
#include "text/PatternFill.h"
#include "text/ShadowController.h"
#include "text/ShadowToggleClick.h"
#include "text/StylePanelController.h"
#include "text/TemplateFonts.h"
#include "text/Underline.h"

namespace letrova {

void registerTextComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, ColorStyles>();
  registry.addPart<layerCreator, PatternFill>();
  registry.addPart<layerCreator, TemplateFonts>();
  // Components are registered under a string that repeats the class name. Renaming a class does
  // not change the string, so whatever looks it up by name depends on the text here.
  registry.registerComponent<ColorPickerBinding>("ColorPickerBinding");
  registry.registerComponent<ColorController>("ColorController");
  registry.addPart<layerCreator, LetterStyles>();
  registry.registerComponent<Underline>("Underline");
  registry.registerComponent<ShadowController>("ShadowController");
  registry.registerComponent<ShadowToggleClick>("ShadowToggleClick");
  registry.registerComponent<ArcText>("ArcText");
  registry.registerComponent<StylePanelController>("StylePanelController");
}

}  // namespace letrova
