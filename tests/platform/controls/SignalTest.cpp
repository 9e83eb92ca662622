/*
 * Drives a Signal without any control around it and records each call in a list or a counter. One
 * test changes the subscriptions from inside a handler, the other frees the node a handler is tied
 * to; both then emit again to see who is still called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Signal.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {
namespace {

TEST(SignalTest, SubscribersRunInOrderAndChangesDuringEmitWaitForTheNext) {
  Signal<int> s;
  std::vector<std::string> seen;
  // Declared ahead of the first handler, which captures it by reference and reads the id only when
  // emit runs, after the assignment below.
  SignalConnection second = 0;
  const SignalConnection first = s.subscribe([&](int v) {
    seen.push_back("a" + std::to_string(v));
    s.unsubscribe(second);  // removed during emit: not called any more
    s.subscribe([&](int w) { seen.push_back("late" + std::to_string(w)); });
  });
  second = s.subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
  s.emit(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(s.unsubscribe(first));
  EXPECT_FALSE(s.unsubscribe(first)) << "a removed subscription is unknown";
  seen.clear();
  s.emit(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"late2"}));
}

TEST(SignalTest, HandlersTiedToAnOwnerAreDroppedWithIt) {
  ComponentRegistry registry;
  Log log;
  auto scene = std::make_unique<Scene>(registry, log);
  Node& owner = scene->root().createChild("owner");
  Signal<> s;
  int calls = 0;
  s.subscribe(owner, [&] { ++calls; });
  s.subscribe([&] { ++calls; });
  s.emit();
  EXPECT_EQ(calls, 2);
  scene.reset();  // frees the owner
  s.emit();
  // The first emit made two calls and the second one more, from the handler without an owner: 2 +
  // 1 = 3.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(s.size(), 1);
}

}  // namespace
}  // namespace letrova
