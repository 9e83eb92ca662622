#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Texture.h"

namespace letrova::test {

// Compares a picture with tests/platform/render/golden/<name>.png: it matches when at most maxOffFraction of the
// pixels differ by more than channelTolerance in some channel (straight-alpha RGBA). With the environment variable
// LETROVA_UPDATE_GOLDEN=1 the golden file is written instead and the check passes. On a mismatch the picture drawn
// goes to <build>/golden-actual/render/<name>.png for a look.
::testing::AssertionResult matchesGoldenScreen(const gfx::Texture& actual, const std::string& name,
                                               int channelTolerance = 3, double maxOffFraction = 0.003);
// The same against <folder>/<name>.png, folder relative to the source tree (tests/text/golden); a mismatch goes to
// <build>/golden-actual/<the folder's parent's name>/<name>.png.
::testing::AssertionResult matchesGoldenScreenIn(const std::string& folder, const gfx::Texture& actual,
                                                 const std::string& name, int channelTolerance = 3,
                                                 double maxOffFraction = 0.003);

}  // namespace letrova::test
