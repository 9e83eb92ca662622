/*
 * Passes undo and redo key presses to the scene's UndoHistory, returning false for other keys or
 * when no history exists.
 */
#include "canvas/UndoKeys.h"

#include "hub/HubPart.h"
#include "canvas/UndoHistory.h"

namespace letrova {

bool UndoKeys::onKeyDown(const KeyPress& press) {
  const Key key = press.key;
  if (key != Key::Undo && key != Key::Redo) return false;
  UndoHistory* history = hubPart<UndoHistory>(scene());
  if (!history) return false;
  if (key == Key::Undo)
    history->undo();
  else
    history->redo();
  return true;
}

}  // namespace letrova
