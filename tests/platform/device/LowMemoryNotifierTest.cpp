/*
 * Checks that low-memory callbacks run in the order they were subscribed, and that one of them may
 * unsubscribe another while a trigger is running.
 */
#include "platform/device/LowMemoryNotifier.h"

#include <gtest/gtest.h>

#include <string>

namespace letrova {
namespace {

TEST(LowMemoryNotifierTest, CallsSubscribersInOrderUntilTheyUnsubscribe) {
  LowMemoryNotifier notifier;
  std::string calls;
  // Declared ahead of the third callback, which captures it by reference and repeats the
  // unsubscribe on each trigger.
  LowMemoryNotifier::Subscription second = 0;
  notifier.subscribe([&] { calls += "a"; });
  second = notifier.subscribe([&] { calls += "b"; });
  notifier.subscribe([&] {
    calls += "c";
    notifier.unsubscribe(second);  // takes effect from the next trigger
  });

  notifier.trigger();
  EXPECT_EQ(calls, "abc");
  notifier.trigger();
  EXPECT_EQ(calls, "abcac");
  notifier.unsubscribe(12345);  // unknown: ignored
  notifier.trigger();
  EXPECT_EQ(calls, "abcacac");
}

}  // namespace
}  // namespace letrova
