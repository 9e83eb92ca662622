/*
 * Checks how long a toast stays visible, using a clock that the test moves by hand, so that
 * nothing has to sleep.
 */
#include "platform/device/ToastService.h"

#include <gtest/gtest.h>

#include <string>

namespace letrova {
namespace {

TEST(ToastServiceTest, ShowsForTwoSecondsOnTheGivenClock) {
  double now = 10.0;
  std::string logged;
  ToastService toasts([&] { return now; }, [&](std::string_view line) { logged += std::string(line) + "\n"; });
  EXPECT_EQ(toasts.current(), std::nullopt);

  toasts.show("Please Enter Name First.");
  EXPECT_EQ(toasts.current(), std::optional<std::string>("Please Enter Name First."));
  now = 11.99;
  EXPECT_EQ(toasts.current(), std::optional<std::string>("Please Enter Name First."));
  // The end is exclusive: a toast shown at 10.0 is visible at 11.99 and gone at 12.0.
  now = 12.0;
  EXPECT_EQ(toasts.current(), std::nullopt);

  // A new toast replaces the one on screen and gets its own two seconds.
  now = 20.0;
  toasts.show("first");
  now = 21.5;
  toasts.show("Please Create your Creation First.");
  // The first toast would have ended at 22.0. The second, shown at 21.5, lasts until 23.5.
  now = 23.0;
  EXPECT_EQ(toasts.current(), std::optional<std::string>("Please Create your Creation First."));
  now = 23.5;
  EXPECT_EQ(toasts.current(), std::nullopt);

  // Neither expiry nor replacement removes a toast from the history.
  EXPECT_EQ(toasts.history(),
            (std::vector<std::string>{"Please Enter Name First.", "first", "Please Create your Creation First."}));
  EXPECT_EQ(logged,
            "toast: \"Please Enter Name First.\"\ntoast: \"first\"\ntoast: \"Please Create your Creation First.\"\n");
}

}  // namespace
}  // namespace letrova
