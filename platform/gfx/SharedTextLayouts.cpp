#include "platform/gfx/SharedTextLayouts.h"

#include <list>
#include <mutex>
#include <string>

namespace letrova::gfx {

namespace {

// A few screens of text views; a layout holds its vertices and shares its atlas.
constexpr std::size_t kMostEntries = 256;

struct Entry {
  std::string text;
  TextSettings settings;
  Rect rect;
  TextGeometry geometry;

  bool matches(std::string_view t, const TextSettings& s, const Rect& r) const {
    return text == t && settings == s && rect == r;
  }
};

// Most recently used first; text views of editors on several threads share it, under its lock.
struct Layouts {
  std::mutex lock;
  std::list<Entry> list;
};

Layouts& layouts() {
  static Layouts shared;
  return shared;
}

}  // namespace

TextGeometry SharedTextLayouts::build(std::string_view text, const TextSettings& settings, const Rect& rect) {
  Layouts& shared = layouts();
  {
    const std::lock_guard<std::mutex> hold(shared.lock);
    std::list<Entry>& list = shared.list;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->matches(text, settings, rect)) {
        list.splice(list.begin(), list, it);
        return it->geometry;
      }
    }
  }
  // Laid out without the lock, so that other threads' views are not held up by this one.
  TextGeometry geometry = TextLayout::build(text, settings, rect);
  const std::lock_guard<std::mutex> hold(shared.lock);
  shared.list.push_front({std::string(text), settings, rect, geometry});
  if (shared.list.size() > kMostEntries) shared.list.pop_back();
  return geometry;
}

void SharedTextLayouts::clear() {
  Layouts& shared = layouts();
  const std::lock_guard<std::mutex> hold(shared.lock);
  shared.list.clear();
}

}  // namespace letrova::gfx
