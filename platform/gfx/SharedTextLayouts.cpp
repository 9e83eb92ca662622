#include "platform/gfx/SharedTextLayouts.h"

#include <list>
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

// Most recently used first.
std::list<Entry>& entries() {
  // One per thread, as the text coverages (each editor of a batch render draws on a thread of its own).
  thread_local std::list<Entry> list;
  return list;
}

}  // namespace

TextGeometry SharedTextLayouts::build(std::string_view text, const TextSettings& settings, const Rect& rect) {
  std::list<Entry>& list = entries();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->matches(text, settings, rect)) {
      list.splice(list.begin(), list, it);
      return it->geometry;
    }
  }
  list.push_front({std::string(text), settings, rect, TextLayout::build(text, settings, rect)});
  if (list.size() > kMostEntries) list.pop_back();
  return list.front().geometry;
}

void SharedTextLayouts::clear() { entries().clear(); }

}  // namespace letrova::gfx
