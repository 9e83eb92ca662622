/*
 * Takes the oldest answer off its queue, or returns nothing when that queue is empty.
 */
#include "platform/driver/AnswerQueue.h"

namespace letrova {

std::optional<bool> AnswerQueue::takeConfirmation() {
  if (m_confirmations.empty()) return std::nullopt;
  const bool yes = m_confirmations.front();
  m_confirmations.pop_front();
  return yes;
}

std::optional<std::optional<std::filesystem::path>> AnswerQueue::takePick() {
  if (m_picks.empty()) return std::nullopt;
  auto pick = std::move(m_picks.front());
  m_picks.pop_front();
  // The return type wraps this in an outer optional, so a queued cancel comes back as a present
  // value holding nothing.
  return pick;
}

}  // namespace letrova
