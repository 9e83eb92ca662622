#pragma once

#include <gtest/gtest.h>

namespace letrova::test {

// A suite whose windows open on a virtual X server of its own: started before the suite's first test and stopped
// after its last, with DISPLAY and SDL's drivers pointed at it meanwhile (and put back afterwards). SDL renders in
// software, which copies the picture unchanged, so that what a window shows can be compared exactly. Every test is
// skipped, with the reason, when no server can be started; a fixture's own SetUp returns early when IsSkipped().
class XServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

 private:
  struct Session;
  static Session* s_session;
};

}  // namespace letrova::test
