#pragma once

#include <deque>
#include <vector>

#include "platform/device/DialogService.h"

namespace letrova {

// Dialogs answered from a queue that the driver's "answer yes" and "answer no" commands fill, one answer per
// dialog in order. A dialog opened with nothing queued throws DeviceError naming its title: a headless run must
// never wait for a choice nobody will make.
class ScriptedDialogService : public DialogService {
 public:
  struct Record {
    ConfirmRequest request;
    bool answer = false;
  };

  void queueAnswer(bool yes) { m_answers.push_back(yes); }
  std::size_t queuedAnswers() const { return m_answers.size(); }
  const std::vector<Record>& shown() const { return m_shown; }

  bool confirm(const ConfirmRequest& request, const Action& onYes, const Action& onNo) override;

 private:
  std::deque<bool> m_answers;
  std::vector<Record> m_shown;
};

}  // namespace letrova
