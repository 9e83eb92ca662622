#pragma once
// Editable drafts on the editor controller (see DraftStore.h for the folder): keepDraft writes the canvas as the
// draft of a saved picture, editDraft opens a picture's draft on the editor, as it was saved, with a fresh undo
// history.

#include <string>

#include "hub/HubPart.h"

namespace letrova {

class Drafts : public HubPart {
 public:
  // The toast when a picture has no draft (made before drafts, or by another app).
  static constexpr const char* kNoDraftMessage = "This picture cannot be edited.";

  // Writes the canvas as it is as the draft of the saved picture at picturePath. A draft that cannot be written is
  // logged; the picture itself is saved either way.
  void keepDraft(const std::string& picturePath);
  // Opens the editor on the draft of the picture at picturePath; a toast when it has none.
  void editDraft(const std::string& picturePath);

  static void bind(PartBuilder<layerCreator, Drafts>& b);
};

}  // namespace letrova
