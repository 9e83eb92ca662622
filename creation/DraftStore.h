#pragma once
// Editable drafts: every picture the editor saves keeps, in a draft folder of its own, the creation document of the
// canvas it was made from and the pictures and fonts that document names, so that the creation can be opened again
// and changed. A draft folder has the form of a template folder (item_data.xml, each picture under the name the
// document gives it, each font as the package "<font name>_andri"), and it reopens through the canvas builder with
// the folder as its source.
//
// Drafts live under the data root, "/DRAFTS/" + the picture's file name without ".png": private to the app, unlike
// the public album the picture goes to. A draft replaces an earlier one of the same name whole (written beside,
// then renamed or swapped into place), so a crash while writing leaves the earlier draft or none, never half of one.
//
// Exactness: the document stays what a template's is, and what it cannot carry (each layer's styles whole: colours
// with their positions, letter styles, shadows, arc, tilt, opacities, every node's layout) goes beside it in
// "canvas_state.txt", each layer as the state text undo keeps it in (canvas/LayerStateText.h). Reopening builds the
// canvas from the document and then sets each layer to its saved state, so a draft reopens as it was saved. A draft
// without that file (written by an older version) opens from its document alone: the document keeps the layers' drawing order (a run of image layers after a text layer starts a new
// page, and the builder puts pages onto one canvas in order), and reopening applies what the builder leaves to the
// prototype from a template folder: each layer's scale.

#include <filesystem>
#include <optional>
#include <string>

#include "document/ItemDatabase.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Texture.h"

#include <utility>
#include <vector>

namespace letrova {

class layerCreator;
class Scene;

class DraftStore {
 public:
  static constexpr const char* kFolder = "/DRAFTS";
  // The canvas's state beside the document: what the document cannot carry (every style of every layer).
  static constexpr const char* kStateName = "canvas_state.txt";

  // The draft folder of a saved picture (its path or file name) under scene's data root (which must be set).
  static std::filesystem::path folderFor(const Scene& scene, const std::string& picture);
  // Whether the picture has a draft in scene's data root.
  static bool hasDraft(const Scene& scene, const std::string& picture);

  // The canvas of editor as a draft document, with the picture files it names: (document name, texture).
  struct Draft {
    ItemDatabase document;
    std::vector<std::pair<std::string, gfx::TexturePtr>> pictures;
    std::vector<std::pair<std::string, gfx::FontPtr>> fonts;
    // The families of the installed fonts the texts' letters fell back to (a name in a script its font lacks).
    std::vector<std::string> fallbackFamilies;
  };
  // Beside the document: the fallback families, one a line. Reopening looks each up through fontconfig.
  static constexpr const char* kFallbackFontsName = "fallback-fonts.txt";
  static Draft draftOf(const layerCreator& editor);

  // Writes the draft of editor's canvas for the saved picture. Throws DocumentError, IoError or SceneError naming
  // what failed; an earlier draft of the picture is then left as it was.
  static void writeDraft(const layerCreator& editor, const std::string& picture);

  // Opens the picture's draft on the canvas (through the canvas builder, then each layer's scale) and returns the
  // document, or nothing when the picture has no draft. The caller clears the canvas first. Throws DocumentError
  // for a draft that cannot be read.
  static std::optional<ItemDatabase> openDraft(layerCreator& editor, const std::string& picture);
  // The same for a draft folder given by its path (one that holds item_data.xml).
  static ItemDatabase openDraftFolder(layerCreator& editor, const std::filesystem::path& folder);
};

}  // namespace letrova
