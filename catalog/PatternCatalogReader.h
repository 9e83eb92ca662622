#pragma once
// The pattern list, a part of the editor controller: readPatternCatalog reads the cached pattern catalog
// ("/PATTERN_IMAGES_JSON/patternimages.json", key "PATTERN_IMAGES") and makes one PatternItem per entry, a clone of
// patternItemPrototype under patternItemParent showing the picture at pattern_images_path + the entry's "image".
// A plain list: the catalog's row lists take its place once they show patterns.

#include "hub/HubPart.h"
#include "platform/scene/Ref.h"

namespace letrova {

class PatternCatalogReader : public HubPart {
 public:
  NodeRef patternItemPrototype;  // the prototype of a pattern item (a node with a PatternItem)
  NodeRef patternItemParent;     // the parent of the items

  // A missing file does nothing; an entry whose name would leave the picture folder is skipped and logged; a file
  // that is no JSON throws FormatError naming it.
  void readPatternCatalog();

  static void bind(PartBuilder<layerCreator, PatternCatalogReader>& b);
};

}  // namespace letrova
