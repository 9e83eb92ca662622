/*
 * Makes the text styling code known to the component registry and plugs it into the canvas
 * builder. Styling that works on the whole editor is added as parts of layerCreator, while effects
 * and panel controllers are registered under the names given here. The builder reaches the styling
 * through hooks, which look up the part they need on the hub passed to each call.
 */
#include "text/TextRegistration.h"

#include "canvas/CanvasBuilder.h"
#include "hub/layerCreator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TaskScheduler.h"
#include "text/ColorController.h"
#include "text/ColorPickerBinding.h"
#include "text/ColorStyles.h"
#include "text/ArcText.h"
#include "text/LetterStyles.h"
#include "text/OutlineRecord.h"
#include "text/PatternFill.h"
#include "text/ShadowController.h"
#include "text/ShadowToggleClick.h"
#include "text/StylePanelController.h"
#include "text/TemplateFonts.h"
#include "text/Underline.h"

namespace letrova {

namespace {

// The canvas builder and the catalog's item buttons, below the text styles, apply fonts, colours, patterns and
// outlines to the selected text through the builder's hooks.
void connectCanvasBuilder(ComponentRegistry& registry) {
  // The callbacks capture nothing and take the hub as an argument, so they hold no pointer to an
  // editor that could go stale.
  CanvasBuilder::Hooks& hooks = CanvasBuilder::hooks(registry);
  hooks.loadLocalFontFile = [](layerCreator& hub, const std::string& path) {
    // The path comes without the package suffix, which loadPackage appends: "T/Sans" opens
    // "T/Sans_andri" and names the font "Sans". A hub without the part starts no task and the
    // layer keeps its font.
    if (auto* fonts = hub.findPart<TemplateFonts>()) startTask(hub, fonts->loadLocalFontFile(path), "loadLocalFontFile");
  };
  hooks.setMaskingImage = [](layerCreator& hub, gfx::TexturePtr texture) {
    if (auto* patterns = hub.findPart<PatternFill>()) patterns->setMaskingImage(std::move(texture));
  };
  hooks.changeFontColor = [](layerCreator& hub, Color c) {
    if (auto* styles = hub.findPart<ColorStyles>()) styles->changeFontColor(c);
  };
  hooks.changeFontColorGradient = [](layerCreator& hub, const GradientEffect* gradientTemplate,
                                     const std::string& direction, const std::string& c1, const std::string& c2,
                                     const std::string& c3, const std::string& c4) {
    if (auto* styles = hub.findPart<ColorStyles>())
      styles->changeFontColorGradient(gradientTemplate, direction, c1, c2, c3, c4);
  };
  hooks.resetSeperateTextColor = [](layerCreator& hub, const std::vector<Color>& colors) {
    if (auto* styles = hub.findPart<ColorStyles>()) styles->resetSeperateTextColor(colors);
  };
  // Needs no part of the hub: the outline goes from the record to the layer passed in, whichever
  // layer is selected.
  hooks.restoreOutline = [](const TextDetails& record, objectEdit& layer) { applyOutline(record, layer); };
}

}  // namespace

void registerTextComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, ColorStyles>();
  registry.addPart<layerCreator, PatternFill>();
  registry.addPart<layerCreator, TemplateFonts>();
  registry.registerComponent<ColorPickerBinding>("ColorPickerBinding");
  registry.registerComponent<ColorController>("ColorController");
  registry.addPart<layerCreator, LetterStyles>();
  registry.registerComponent<Underline>("Underline");
  registry.registerComponent<ShadowController>("ShadowController");
  registry.registerComponent<ShadowToggleClick>("ShadowToggleClick");
  registry.registerComponent<ArcText>("ArcText");
  registry.registerComponent<StylePanelController>("StylePanelController");
  // Only stores the callbacks; the parts added above are looked up when a hook runs.
  connectCanvasBuilder(registry);
}

}  // namespace letrova
