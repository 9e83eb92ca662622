#pragma once
// The document writer and loader of the live canvas.
//
//   saveItems()  each page of the page registry becomes a page of itemDatabase (which is not cleared first, so a
//                second write without a load holds every page twice), then the whole document replaces
//                SavingXML/GeneratedXML/item_data.xml under the application data path atomically. A page that
//                cannot be read (a text layer without its views) ends the write with an error before the file is
//                touched; the pages before it stay in itemDatabase.
//   LoadItems()  itemDatabase := the document in that file, handed to the canvas builder with no folder (the cache
//                source). A file that is missing or no document builds nothing.
//
// Page values, by the creation document's rules: the background's texture name + ".png" or its colour, the frame's
// texture name + ".png", per sticker its picture's name + ".png", place, size and x scale; per text layer the
// pattern's texture name, the font's name, the first shadow mask's alpha (isEnableShadow and shadowOpacity), the
// colour style (3 with the fixed colours when the string holds colour tags, 1 with the text colour when the
// gradient is all white, else 2 with the gradient's colours and direction), the text stack's spacing, string,
// x scale, font size, the text stack's opacity and normalised tilts, place and size. A texture name that already
// ends in ".png" (a picture loaded from a file is named after it) is not given a second one.

#include <filesystem>
#include <string>

#include "document/ItemDatabase.h"
#include "creation/listAllDetails.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class layerCreator;
class Node;

class XMLManager : public Component {
 public:
  // The shared writer and loader of scene: the last one created there.
  static XMLManager* _instance(const Scene& scene);

  ItemDatabase itemDatabase;       // the document being written or last read
  Ref<listAllDetails> allAppData;  // the page registry (set by the screen description)

  // The document writer (see the top of this file). Throws DocumentError or SceneError naming what failed.
  void saveItems();
  // The document loader. Throws DocumentError naming the file when it cannot be read.
  void LoadItems();

  // The file both use: the application data path + "/SavingXML/GeneratedXML/item_data.xml".
  std::filesystem::path documentFile() const;

  // One page of the document from a registry page.
  ItemEntry pageOf(const getDataFromObject& page) const;
  // The page of the editor's canvas as it is: its background, frame, image layers and text layers in drawing
  // order.
  static ItemEntry canvasPage(const layerCreator& editor);
  // The record of one image layer (its picture, place, size, x scale, and its turn about z when it has one) and of
  // one text layer. Throw SceneError naming the layer when it lacks a view the record needs.
  static StickersDetails stickerRecord(const Node& layer);
  static TextDetails textRecord(const Node& layer);
  // The document's name for a texture: its name, with ".png" added unless it ends so already.
  static std::string pictureName(const std::string& textureName);

  static void bind(ClassBuilder<XMLManager>& b);

 protected:
  void onCreated() override;
  void onDestroyed() override;
};

}  // namespace letrova
