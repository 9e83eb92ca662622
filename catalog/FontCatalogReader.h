#pragma once
// The font list, a part of the editor controller: setDetailsButtons reads the cached, encrypted font catalog
// ("/FONTS_JSON/fontcontents.json", key "FONT_CONTENT") and makes one font item per entry, a clone of fontBtn
// under fontBtnParent handed the entry's "android_asset". The picker catalogs' reader (ReadingJSON) ends with it.

#include "hub/HubPart.h"
#include "platform/scene/Ref.h"

namespace letrova {

class FontCatalogReader : public HubPart {
 public:
  NodeRef fontBtn;        // the prototype of a font item (a node with a FontSelection and a Toggle)
  NodeRef fontBtnParent;  // the parent of the font items; carries the font list's toggle group

  // Reads and decrypts the font catalog and creates the font items. A missing file does nothing; a file that does
  // not decrypt or parse throws FormatError naming it, before any item is made.
  void setDetailsButtons();

  static void bind(PartBuilder<layerCreator, FontCatalogReader>& b);
};

}  // namespace letrova
