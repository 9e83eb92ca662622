#pragma once

#include <cstdint>
#include <string_view>

namespace letrova {

// A small random number source with a fixed algorithm (SplitMix64), so that the demo content comes out the same,
// byte for byte, for the same seed on every build. The standard library's distributions are not fixed across
// implementations, so the helpers below do their own mapping.
class DemoRandom {
 public:
  // A source for one picture: the seed mixed with the picture's name, so that each picture draws the same
  // numbers whatever else is generated and at whatever size it is drawn.
  DemoRandom(std::uint64_t seed, std::string_view name);

  // The next 64 random bits.
  std::uint64_t next();
  // A number in [low, high).
  double uniform(double low, double high);
  // A whole number in [0, count); 0 when count is 0.
  std::uint32_t below(std::uint32_t count);
  // True with the given probability (0..1).
  bool chance(double probability);

 private:
  std::uint64_t m_state;
};

}  // namespace letrova
