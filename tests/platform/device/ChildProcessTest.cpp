#include "platform/device/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/DeviceError.h"

namespace letrova {
namespace {

TEST(ChildProcessTest, RunsWithoutAShellAndReportsOutputAndStatus) {
  // printf through sh -c only to get a status and output; the argument itself is passed whole, unexpanded.
  auto child = ChildProcess::start({"sh", "-c", "printf '%s|' \"$0\" \"$1\"; exit 3", "a b;c", "$(x)"},
                                   ChildProcess::Output::Capture);
  EXPECT_EQ(child->wait(), 3);
  EXPECT_TRUE(child->finished());
  EXPECT_EQ(child->output(), "a b;c|$(x)|");

  auto killed = ChildProcess::start({"sleep", "30"}, ChildProcess::Output::Inherit);
  EXPECT_FALSE(killed->poll());
  killed->terminate();
  EXPECT_EQ(killed->exitStatus(), 128 + 15);
}

TEST(ChildProcessTest, NamesAProgramThatCannotStart) {
  try {
    ChildProcess::start({"letrova-no-such-program"}, ChildProcess::Output::Inherit);
    FAIL();
  } catch (const DeviceError& error) {
    EXPECT_STREQ(error.what(), "cannot start letrova-no-such-program: No such file or directory");
  }
}

}  // namespace
}  // namespace letrova
