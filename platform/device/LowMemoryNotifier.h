#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace letrova {

// The platform's low-memory notification: handlers subscribe; the desktop event loop (SDL_APP_LOWMEMORY) or a
// script triggers it on the UI thread.
class LowMemoryNotifier {
 public:
  using Handler = std::function<void()>;
  using Subscription = std::uint64_t;

  // Adds handler; the returned value unsubscribes it.
  Subscription subscribe(Handler handler);
  // Removes a handler; unknown values are ignored.
  void unsubscribe(Subscription subscription);
  // Calls every handler in the order they subscribed. A handler may subscribe or unsubscribe others meanwhile;
  // the change takes effect at the next trigger.
  void trigger();

 private:
  struct Entry {
    Subscription id;
    Handler handler;
  };
  std::vector<Entry> m_handlers;
  Subscription m_next = 1;
};

}  // namespace letrova
