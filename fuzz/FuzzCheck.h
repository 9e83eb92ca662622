#pragma once

// Shared by the fuzz targets: the entry point libFuzzer calls, and a check that turns a broken promise of the code
// under test into a crash, which libFuzzer reports and saves like any sanitizer finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Runs the code under test on one input; libFuzzer (or the corpus runner in SmokeMain.cpp) calls it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace letrova::fuzz {

// Aborts with what when holds is false.
inline void check(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// Prints an input's outcome (an error message) when LETROVA_FUZZ_VERBOSE is set, to see what seeds reach.
inline void note(std::string_view outcome) {
  static const bool verbose = std::getenv("LETROVA_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "  %.*s\n", static_cast<int>(outcome.size()), outcome.data());
}

// The input as text, byte for byte.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace letrova::fuzz
