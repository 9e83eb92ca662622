#include "tools/demo-content/DemoRandom.h"

namespace letrova {
namespace {

// FNV-1a over the name: a fixed, well-spread hash (std::hash is not fixed across implementations).
std::uint64_t hashName(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

DemoRandom::DemoRandom(std::uint64_t seed, std::string_view name) : m_state(seed ^ hashName(name)) {
  next();  // one step so that nearby seeds start far apart
}

std::uint64_t DemoRandom::next() {
  std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double DemoRandom::uniform(double low, double high) {
  // 53 random bits make every double in [0, 1) equally likely on a grid of 2^-53.
  const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
  return low + (high - low) * unit;
}

std::uint32_t DemoRandom::below(std::uint32_t count) {
  if (count == 0) return 0;
  return static_cast<std::uint32_t>((next() >> 32) * count >> 32);
}

bool DemoRandom::chance(double probability) { return uniform(0.0, 1.0) < probability; }

}  // namespace letrova
