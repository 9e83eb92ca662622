#pragma once
// The canvas builder, a part of the editor controller: setReadyTamplates turns a creation document into a canvas
// the user can edit. It opens the editing screen and, page after page onto the same canvas, sets the background
// and the full-screen frame, adds a sticker layer per sticker record and a text layer per text record, and gives
// each text layer its pattern, font, drop shadows, colour style, font size, shadow and text opacity, tilt,
// position and size. Then the loading screen and the home screen are hidden.
//
// Files come from the source folder: a template folder (every file name of the document appended to it; a text
// layer keeps the prototype's scale) or, with an empty folder, the cache folders under the data root (a text
// layer takes its record's scale). A picture the source lacks never stops the build: it is requested from the
// image cache (the background and frame into their image views when it arrives; a sticker layer or a pattern is
// left out). A font is applied from the template folder or the font cache; one that must be downloaded first is
// applied when it arrives, to the layer selected then.
//
// Before anything changes, every number the build will read is parsed: a document with a number that is not a
// number, a font size that is not an integer or a gradient direction that names none of the four builds nothing
// and throws DocumentError naming the page, the record and the field. (A build that stopped half-way would leave
// a half-made canvas behind.)
//
// The styling, the fonts, the patterns and the image cache belong to higher folders; they reach the builder
// through the hooks, which the registrations of those folders fill (the text styles' own: text/, the caches and
// the home catalog's: catalog/). The catalog's item buttons apply their colours and patterns through the same
// hooks, since the text styles sit above the catalog too.

#include <functional>
#include <string>

#include "hub/HubPart.h"
#include "document/ItemDatabase.h"
#include "platform/geometry/Color.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ComponentRegistry;
class GradientEffect;
class ImageView;
class Node;
class objectEdit;

class CanvasBuilder : public HubPart {
 public:
  // Each hook gets the controller that builds, so it acts on that controller's scene.
  struct Hooks {
    // Requests a picture that the source lacks from the image cache: the document's file name, the image view that
    // shows it when it arrives (or none), the cache folder ("/BG_IMAGES/"), which also says the server folder it
    // is asked of.
    std::function<void(layerCreator& hub, const std::string& name, ImageView* target, const std::string& folder)>
        downloadImage;
    // Applies a font from the font cache (downloading it when it is missing) to the selected layer.
    std::function<void(layerCreator& hub, const std::string& fontName)> dowloadAndSetFont;
    // Starts the frame task that applies the font package at path to the selected layer.
    std::function<void(layerCreator& hub, const std::string& path)> loadLocalFontFile;
    // The picture as the selected text's pattern fill.
    std::function<void(layerCreator& hub, gfx::TexturePtr texture)> setMaskingImage;
    // The colour styles on the selected text.
    std::function<void(layerCreator& hub, Color c)> changeFontColor;
    // The gradient: gradientTemplate's direction and colours, or, without one, the direction's name and the
    // colours' texts.
    std::function<void(layerCreator& hub, const GradientEffect* gradientTemplate, const std::string& direction,
                       const std::string& c1, const std::string& c2, const std::string& c3, const std::string& c4)>
        changeFontColorGradient;
    std::function<void(layerCreator& hub, const std::vector<Color>& colors)> resetSeperateTextColor;
    // The record's glyph outline onto the layer's text views (the document's optional outline elements).
    std::function<void(const TextDetails& record, objectEdit& layer)> restoreOutline;
    // The node of the home catalog controller, hidden when the build ends (none when there is no controller).
    std::function<Node*(layerCreator& hub)> homeCatalogNode;
  };
  // The hooks of the registry's assembly, filled by the folder that owns them while it registers.
  static Hooks& hooks(const ComponentRegistry& registry);

  // The loading screen, shown while the canvas is built (set by the screen description).
  NodeRef loadingScreen;

  // Builds the canvas from itemDatabase with the files of zipFolderLocation (a folder ending in "/"), or of the
  // cache folders when it is empty. Throws DocumentError (nothing built) for a document it cannot build; see the top
  // of this file.
  void setReadyTamplates(const ItemDatabase& itemDatabase, const std::string& zipFolderLocation);

  static void bind(PartBuilder<layerCreator, CanvasBuilder>& b);

 private:
  // One page onto the canvas.
  void buildPage(const ItemEntry& page, const std::string& folder);
  void buildText(const TextDetails& record, const std::string& folder);
};

}  // namespace letrova
