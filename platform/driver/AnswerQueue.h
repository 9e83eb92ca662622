#pragma once

#include <deque>

#include "platform/driver/ScriptedAnswers.h"

namespace letrova {

// Queued answers, first in first out, for dialogs and pickers that are driven by a script.
class AnswerQueue final : public ScriptedAnswers {
 public:
  void queueConfirmation(bool yes) override { m_confirmations.push_back(yes); }
  void queuePick(std::optional<std::filesystem::path> picture) override { m_picks.push_back(std::move(picture)); }

  // The oldest queued confirmation, or nothing when none is queued (a dialog then waits for one).
  std::optional<bool> takeConfirmation();
  // The oldest queued pick (which may itself be "cancelled"), or nothing when none is queued.
  std::optional<std::optional<std::filesystem::path>> takePick();

  std::size_t pendingConfirmations() const { return m_confirmations.size(); }
  std::size_t pendingPicks() const { return m_picks.size(); }

 private:
  std::deque<bool> m_confirmations;
  std::deque<std::optional<std::filesystem::path>> m_picks;
};

}  // namespace letrova
