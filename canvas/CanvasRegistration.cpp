/*
 * Fills the registry in two ways: parts are tied by type to layerCreator, which hands them out
 * through part, while components are registered under a text name and sit on nodes, where
 * getComponent finds them.
 */
#include "canvas/CanvasRegistration.h"

#include "canvas/CanvasBuilder.h"
#include "canvas/FitToText.h"
#include "canvas/LayerCopies.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/MainAreaDetector.h"
#include "canvas/PanZoom.h"
#include "canvas/PhotoCropping.h"
#include "canvas/PhotoImport.h"
#include "canvas/TextElementLayer.h"
#include "canvas/UndoHistory.h"
#include "canvas/UndoKeys.h"
#include "canvas/objectEdit.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {

void registerCanvasComponents(ComponentRegistry& registry) {
  registry.addPart<layerCreator, LayerOperations>();
  registry.addPart<layerCreator, LayerSelection>();
  registry.addPart<layerCreator, CanvasBuilder>();
  registry.addPart<layerCreator, PhotoImport>();
  registry.addPart<layerCreator, UndoHistory>();
  registry.addPart<layerCreator, LayerCopies>();
  // restoreFromStateText looks component types up by these names and gives up on one it cannot
  // find, so a renamed entry makes state texts written under the old name unrestorable.
  registry.registerComponent<objectEdit>("objectEdit");
  registry.registerComponent<TextElementLayer>("TextElementLayer");
  registry.registerComponent<MainAreaDetector>("MainAreaDetector");
  registry.registerComponent<PhotoCropping>("PhotoCropping");
  registry.registerComponent<PanZoom>("PanZoom");
  registry.registerComponent<UndoKeys>("UndoKeys");
  registry.registerComponent<FitToText>("FitToText");
}

}  // namespace letrova
