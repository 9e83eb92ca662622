/*
 * Keeps handlers in subscription order under ids that count up and are not reused, so an old id
 * cannot remove a newer handler.
 */
#include "platform/device/LowMemoryNotifier.h"

#include <algorithm>

namespace letrova {

LowMemoryNotifier::Subscription LowMemoryNotifier::subscribe(Handler handler) {
  m_handlers.push_back({m_next, std::move(handler)});
  return m_next++;
}

void LowMemoryNotifier::unsubscribe(Subscription subscription) {
  std::erase_if(m_handlers, [subscription](const Entry& entry) { return entry.id == subscription; });
}

void LowMemoryNotifier::trigger() {
  const std::vector<Entry> handlers = m_handlers;  // a copy: handlers may change the list
  for (const Entry& entry : handlers) {
    // An empty handler can be subscribed; it is passed over here.
    if (entry.handler) entry.handler();
  }
}

}  // namespace letrova
