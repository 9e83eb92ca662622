#pragma once

#include "platform/gfx/Texture.h"

#include <gtest/gtest.h>

#include <string>

namespace letrova::gfx::test {

// Compares a picture with tests/platform/gfx/golden/<name>.png: it matches when at most maxOffFraction of the
// pixels differ by more than channelTolerance in some channel (rgba, straight alpha). With the environment
// variable LETROVA_UPDATE_GOLDEN=1 the golden file is (re)written instead and the check passes. A mismatch
// writes the picture drawn to <build>/golden-actual/<name>.png for inspection.
::testing::AssertionResult matchesGolden(const Texture& actual, const std::string& name, int channelTolerance = 3,
                                         double maxOffFraction = 0.005);

// The largest difference of any channel of any pixel; the pictures must have the same size.
int maxChannelDifference(const Texture& a, const Texture& b);

}  // namespace letrova::gfx::test
