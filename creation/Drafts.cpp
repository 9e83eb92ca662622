#include "creation/Drafts.h"

#include <exception>

#include "canvas/UndoHistory.h"
#include "creation/DraftStore.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

void Drafts::keepDraft(const std::string& picturePath) {
  try {
    DraftStore::writeDraft(hub(), picturePath);
  } catch (const std::exception& error) {
    hub().scene().log().warn("draft of " + picturePath + ": " + error.what());
  }
}

void Drafts::editDraft(const std::string& picturePath) {
  layerCreator& editor = hub();
  if (!DraftStore::hasDraft(scene(), picturePath)) {
    editor.showToast(kNoDraftMessage);
    return;
  }
  if (editor.mainScreenCanvas) editor.mainScreenCanvas->setActive(false);
  DraftStore::openDraft(editor, picturePath);
  // The reopened creation is where undo starts: the history takes it as its first step in the coming frame, once
  // the new layers have settled (shown, bound to the pickers).
  if (auto* history = editor.findPart<UndoHistory>()) history->clearHistory();
}

void Drafts::bind(PartBuilder<layerCreator, Drafts>& b) {
  b.operation("keepDraft", &Drafts::keepDraft, {"picturePath"})
      .operation("editDraft", &Drafts::editDraft, {"picturePath"});
}

}  // namespace letrova
