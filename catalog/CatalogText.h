#pragma once
// Small text forms the catalog components share.

#include <string>
#include <string_view>

namespace letrova {

// Everything after the last "/" of an address or path (the whole text when it has none). Cached files are named
// by it.
std::string lastPathSegment(std::string_view address);

// A progress from 0 to 1 as a percentage with one decimal place: 0.456 gives "45.6%", 0 gives "0.0%". Values
// outside 0..1 (and NaN) are clamped.
std::string percentText(float progress);

}  // namespace letrova
