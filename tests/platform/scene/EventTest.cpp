/*
 * Checks how Event keeps and calls its handlers: changes made during a firing, handlers whose
 * owner is freed, and what copying or assigning an event carries over. The handlers append to a
 * list or add to a counter, so the result shows which of them ran and in what order.
 */
#include "platform/scene/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {
namespace {

TEST(EventTest, HandlersRunInOrderAndChangesDuringAFiringWaitForTheNext) {
  Event<int> e;
  std::vector<std::string> seen;
  // Declared ahead of the first handler, which captures it by reference; the real id is filled in
  // by the second subscribe call, before anything fires.
  EventConnection second = 0;
  const EventConnection first = e.subscribe([&](int v) {
    seen.push_back("a" + std::to_string(v));
    e.unsubscribe(second);  // removed while firing: not called any more
    // Added during fire(1), so it first hears fire(2) and yields "late2". With the first handler
    // removed before that, just one late handler exists.
    e.subscribe([&](int w) { seen.push_back("late" + std::to_string(w)); });
  });
  second = e.subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
  e.fire(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(e.unsubscribe(first));
  EXPECT_FALSE(e.unsubscribe(first)) << "a removed handler is unknown";
  seen.clear();
  e.fire(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"late2"}));
}

TEST(EventTest, HandlersTiedToAnOwnerAreDroppedWithIt) {
  ComponentRegistry registry;
  Log log;
  auto scene = std::make_unique<Scene>(registry, log);
  Node& owner = scene->root().createChild("owner");
  Event<> e;
  int calls = 0;
  e.subscribe(owner, [&] { ++calls; });
  e.subscribe([&] { ++calls; });
  e.fire();
  EXPECT_EQ(calls, 2);
  // The event outlives the scene here. The next firing skips the owner's handler and runs the free
  // one, taking calls from 2 to 3.
  scene.reset();  // frees the owner
  e.fire();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(e.handlerCount(), 1);
}

TEST(EventTest, CopiesAndAssignmentsCarryTheListenersNotTheHandlers) {
  Event<> original;
  original.addListener({{}, "noteClick", {"1"}, false});
  int calls = 0;
  original.subscribe([&] { ++calls; });

  Event<> copy = original;
  EXPECT_EQ(copy.listeners().size(), 1u);
  EXPECT_EQ(copy.handlerCount(), 0) << "handlers belong to the object that subscribed";

  Event<> assigned;
  // Adds 10 rather than 1 so that the sum tells the handlers apart: 1 would mean the original's
  // handler replaced this one, 11 that both ran.
  assigned.subscribe([&] { calls += 10; });
  assigned = original;
  EXPECT_EQ(assigned.listeners().size(), 1u);
  assigned.fire();
  EXPECT_EQ(calls, 10) << "assigning keeps the handlers of the event assigned to";
}

}  // namespace
}  // namespace letrova
