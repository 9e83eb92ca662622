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

  // Shows the dialog; onYes or onNo runs on the UI thread with the user's choice (closing the dialog counts as no).
  // Returns false when no dialog could be shown; then neither action runs.
  virtual bool confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) = 0;
};

}  // namespace letrova
