#pragma once

#include <functional>
#include <string>

namespace letrova {

// A confirmation dialog: a title, a message and two buttons.
struct ConfirmRequest {
  std::string title;
  std::string message;
  std::string yesLabel = "Yes";
  std::string noLabel = "No";
};

// Native confirmation dialogs.
class DialogService {
 public:
  using Action = std::function<void()>;

  virtual ~DialogService() = default;

  // Shows the dialog; onYes or onNo runs on the UI thread with the user's choice (at once, or in a later pump()).
  // Returns false when no dialog could be shown; then neither action runs.
  virtual bool confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) = 0;

  // Runs the actions of answers given since the last call (a dialog answered by the window's input). Call once a
  // frame on the UI thread.
  virtual void pump() {}
  // True while an answer waits for pump(): frames must keep running.
  virtual bool busy() const { return false; }
};

}  // namespace letrova
