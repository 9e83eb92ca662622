/*
 * Flattens what the cameras draw into an ordered list of pieces (screen clears, single graphics,
 * whole masked subtrees) and compares two such lists to find the pixels to draw again. A builder
 * walks the scene in painting order and gives each piece a stamp of what its look depends on and a
 * pixel box of where it may touch the screen. The previous frame's list serves twice: its measured
 * bounds are taken over while building, and it is the other side of the comparison afterwards.
 */
#include "platform/render/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/Camera.h"
#include "platform/render/NodeLook.h"
#include "platform/render/SubtreePainter.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/Graphic.h"
#include "platform/views/SoftMask.h"

namespace letrova {

namespace {

// Masked subtrees are measured unclipped, so that bounds moved by whole pixels stay right.
constexpr Rect kEverywhere = PieceStamp::kNoClip;
// Beyond this many damage rects (or this share of the screen) one box around them is cheaper to clip and draw.
constexpr std::size_t kMostRects = 12;
constexpr double kOneBoxShare = 0.6;

bool isWhole(float v) { return v == std::round(v); }

// The whole pixels that bounds may touch, cut to the screen: x from 10.2 to 15.7 becomes 9 to 17.
// Bounds that are not finite give the full screen, since their extent is unknown. A rect of no
// size still gets the margin.
gfx::PixelRect pixelBox(const Rect& bounds, int width, int height) {
  if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) ||
      !std::isfinite(bounds.height)) {
    return {0, 0, width, height};
  }
  // A pixel more on each side: filtering and antialiasing may touch the pixel next to the geometry.
  const double left = std::max(std::floor(static_cast<double>(bounds.x)) - 1.0, 0.0);
  const double bottom = std::max(std::floor(static_cast<double>(bounds.y)) - 1.0, 0.0);
  const double right = std::min(std::ceil(static_cast<double>(bounds.max().x)) + 1.0, static_cast<double>(width));
  const double top = std::min(std::ceil(static_cast<double>(bounds.max().y)) + 1.0, static_cast<double>(height));
  if (!(right > left) || !(top > bottom)) return {};
  return {static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
          static_cast<int>(top - bottom)};
}

Rect intersection(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x);
  const float bottom = std::max(a.y, b.y);
  const float right = std::min(a.max().x, b.max().x);
  const float top = std::min(a.max().y, b.max().y);
  return {left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)};
}

// The screen box of a node's rect.
Rect screenBox(const Node& node) {
  const Rect r = node.rect();
  const Affine2D& world = node.worldTransform();
  // Under a rotation any corner can be the outermost, so all four are mapped: a 100 x 100 rect
  // turned by 45 degrees needs a box of about 141 x 141.
  const Vec2 corners[] = {world.apply(r.min()), world.apply({r.max().x, r.y}), world.apply(r.max()),
                          world.apply({r.x, r.max().y})};
  Vec2 low = corners[0];
  Vec2 high = corners[0];
  for (const Vec2& c : corners) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// An empty side is ignored rather than counted as a point, so a box can be grown from a default
// rect without being drawn to the origin.
gfx::PixelRect unite(const gfx::PixelRect& a, const gfx::PixelRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int left = std::min(a.x, b.x);
  const int bottom = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int top = std::max(a.y + a.height, b.y + b.height);
  return {left, bottom, right - left, top - bottom};
}

// Merges rects that overlap or touch until none do, then falls back to the box around them when many are left or
// they cover most of the screen.
std::vector<gfx::PixelRect> merged(std::vector<gfx::PixelRect> rects, int width, int height) {
  std::erase_if(rects, [](const gfx::PixelRect& r) { return r.width <= 0 || r.height <= 0; });
  // Shared edges count here, unlike in overlaps: x 0 to 10 and x 10 to 20 become one rect.
  auto touch = [](const gfx::PixelRect& a, const gfx::PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
  };
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < rects.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!touch(rects[i], rects[j])) continue;
        rects[i] = unite(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        // The grown rect may now reach one already passed over, so the search starts anew. Each
        // round removes a rect, which ends the loop.
        again = true;
        break;
      }
    }
  }
  // The rects are disjoint by now, so their areas add up to the true coverage.
  long long covered = 0;
  for (const gfx::PixelRect& r : rects) covered += r.area();
  const long long screen = static_cast<long long>(width) * height;
  // One box, but not the whole screen: what lies outside every rect (a top bar over a list that changed) stays.
  if (static_cast<double>(covered) > kOneBoxShare * static_cast<double>(screen) || rects.size() > kMostRects) {
    gfx::PixelRect box;
    for (const gfx::PixelRect& r : rects) box = unite(box, r);
    return {box};
  }
  return rects;
}

}  // namespace

bool overlaps(const gfx::PixelRect& a, const gfx::PixelRect& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const gfx::PixelRect& outer, const gfx::PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

gfx::PixelRect boxAround(const std::vector<gfx::PixelRect>& rects) {
  if (rects.empty()) return {};
  int left = rects.front().x;
  int bottom = rects.front().y;
  int right = left + rects.front().width;
  int top = bottom + rects.front().height;
  for (const gfx::PixelRect& r : rects) {
    left = std::min(left, r.x);
    bottom = std::min(bottom, r.y);
    right = std::max(right, r.x + r.width);
    top = std::max(top, r.y + r.height);
  }
  return {left, bottom, right - left, top - bottom};
}

// Only a pure shift by whole pixels counts, since the geometry then meets the pixel grid in the
// same way: (12, -3) is returned, (0.5, 0) is not. The clip must be equal, so a piece that moves
// together with its clip does not match.
std::optional<Vec2> PieceStamp::wholePixelMoveFrom(const PieceStamp& other) const {
  if (revision != other.revision || content != other.content || rect != other.rect || alpha != other.alpha ||
      color != other.color || clip != other.clip || world.a != other.world.a || world.b != other.world.b || world.c != other.world.c ||
      world.d != other.world.d) {
    return std::nullopt;
  }
  const Vec2 by{world.tx - other.world.tx, world.ty - other.world.ty};
  if (!isWhole(by.x) || !isWhole(by.y)) return std::nullopt;
  return by;
}

// Appends pieces to m_list in painting order. m_previous keeps pointers into the previous list, so
// that list must stay unchanged for the builder's lifetime.
class DisplayList::Builder {
 public:
  Builder(DisplayList& list, const DisplayList* previous) : m_list(list), m_previousList(previous) {}

  // The key tells clears apart: the camera's node id, or 0 for the frame's own ground. The colour
  // sits in the stamp, so a new background damages the full screen.
  void clear(std::uint64_t key, Color color) {
    Piece piece;
    piece.kind = Piece::Kind::Clear;
    piece.key = key;
    piece.stamp.color = color;
    piece.bounds = {0.0f, 0.0f, static_cast<float>(m_list.m_width), static_cast<float>(m_list.m_height)};
    piece.box = {0, 0, m_list.m_width, m_list.m_height};
    m_list.m_pieces.push_back(piece);
  }

  // The walk starts at the root's node, so the group alphas above it are multiplied in first: 0.5
  // and 0.8 start it at 0.4. Clips of the nodes above are not applied.
  void root(const UiRoot& root) {
    float alpha = 1.0f;
    for (const Node* above = root.node().parent(); above; above = above->parent()) alpha *= groupAlphaOf(*above);
    node(root.node(), alpha, root, kEverywhere);
  }

 private:
  // Adds the node before its children, so children paint over their parent. Another root met on
  // the way is left out with its subtree, as roots are listed by calls of their own. alpha and
  // clip are passed by value, so one branch's changes never reach its siblings.
  void node(Node& node, float alpha, const UiRoot& drawing, Rect clip) {
    if (!node.activeSelf() || isOtherRoot(node, drawing)) return;
    alpha *= groupAlphaOf(node);
    if (!(alpha > 0.0f)) return;
    if (softMaskOf(node)) {
      add(Piece::Kind::Masked, node, alpha, drawing, nullptr, clip);
      return;
    }
    if (Graphic* graphic = graphicOf(node)) add(Piece::Kind::Graphic, node, alpha, drawing, graphic, clip);
    // The node's own graphic is drawn whole; its children inside its box.
    if (rectClipOf(node)) clip = intersection(clip, screenBox(node));
    for (Node* child : node.children()) this->node(*child, alpha, drawing, clip);
  }

  void add(Piece::Kind kind, Node& node, float alpha, const UiRoot& drawing, Graphic* graphic, const Rect& clip) {
    Piece piece;
    piece.kind = kind;
    piece.node = &node;
    piece.key = node.id();
    piece.drawing = &drawing;
    // The nodes inside a mask get no pieces of their own, so the subtree's revision has to show a
    // change among them.
    piece.stamp.revision = kind == Piece::Kind::Masked ? node.subtreeRevision() : node.drawingRevision();
    piece.stamp.content = graphic ? graphic->contentStamp() : 0;
    piece.stamp.rect = node.rect();
    piece.stamp.world = node.worldTransform();
    piece.stamp.alpha = alpha;
    piece.stamp.clip = clip;
    piece.bounds = boundsOf(piece, graphic);
    // The bounds stay unclipped so that a later frame can shift them; only the box is cut to the
    // clip.
    piece.box = pixelBox(intersection(piece.bounds, clip), m_list.m_width, m_list.m_height);
    // The piece stays in the list with an empty box, so the order of pieces is the same when it
    // starts or stops drawing.
    if (graphic && graphic->drawsNothing(alpha)) piece.box = {};
    m_list.m_pieces.push_back(piece);
  }

  // The last frame's bounds when the stamp is the same (or moved along by whole pixels), else measured now.
  Rect boundsOf(const Piece& piece, Graphic* graphic) {
    if (const Piece* found = previousOf(piece)) {
      const Piece& before = *found;
      if (before.stamp == piece.stamp) return before.bounds;
      if (const std::optional<Vec2> by = piece.stamp.wholePixelMoveFrom(before.stamp)) {
        return {before.bounds.x + by->x, before.bounds.y + by->y, before.bounds.width, before.bounds.height};
      }
    }
    std::optional<Rect> measured;
    if (piece.kind == Piece::Kind::Masked) {
      measured = SubtreePainter::maskedBounds(*piece.node, *piece.drawing, kEverywhere);
    } else {
      measured = graphic->screenBounds(piece.stamp.world);
    }
    return measured.value_or(Rect{});
  }

  // The last frame's piece of the same identity. Most frames list the same pieces in the same order, so the piece at
  // the same place is tried first and the index of the whole list is made only when that fails.
  const Piece* previousOf(const Piece& piece) {
    if (!m_previousList) return nullptr;
    const std::vector<Piece>& before = m_previousList->m_pieces;
    // The place this piece is about to take, which holds because add asks for the bounds before it
    // appends.
    const std::size_t at = m_list.m_pieces.size();
    if (at < before.size() && before[at].identity() == piece.identity()) return &before[at];
    if (m_previous.empty()) {
      m_previous.reserve(before.size());
      for (const Piece& p : before) m_previous.emplace(p.identity(), &p);
    }
    const auto it = m_previous.find(piece.identity());
    return it == m_previous.end() ? nullptr : it->second;
  }

  DisplayList& m_list;
  const DisplayList* m_previousList;
  std::unordered_map<std::uint64_t, const Piece*> m_previous;
};

// The order is back to front: a black ground if needed, then each shown camera's clear and roots
// by depth, then the roots without a camera on top. A root whose drawing camera is not shown gets
// no piece.
DisplayList DisplayList::forFrame(Scene& scene, int width, int height, const DisplayList* previous) {
  DisplayList list;
  list.m_width = width;
  list.m_height = height;
  Builder builder(list, previous);
  std::vector<Camera*> cameras;
  for (Camera* camera : scene.root().getComponentsInChildren<Camera>()) {
    if (camera->isShown()) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  // Without a clear at the very bottom, pixels that no root covers would have no defined colour in
  // this frame.
  if (cameras.empty() || cameras.front()->clearMode() != CameraClearMode::SolidColor) {
    builder.clear(0, Color{0.0f, 0.0f, 0.0f, 1.0f});
  }
  const std::vector<UiRoot*> roots = UiRoot::shownRoots(scene);
  Camera* mainCamera = Camera::main(scene);
  std::vector<const Camera*> drawnBy;
  for (const UiRoot* root : roots) drawnBy.push_back(root->drawingCamera(mainCamera));
  for (const Camera* camera : cameras) {
    if (camera->clearMode() == CameraClearMode::SolidColor) {
      builder.clear(camera->node().id(), camera->backgroundColor());
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (drawnBy[i] == camera) builder.root(*roots[i]);
    }
  }
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (!drawnBy[i]) builder.root(*roots[i]);
  }
  return list;
}

// Takes the camera as it is, shown or not, and adds no black ground: with clear mode None its
// roots go over what the image holds.
DisplayList DisplayList::forCamera(const Camera& camera, int width, int height, const DisplayList* previous) {
  DisplayList list;
  list.m_width = width;
  list.m_height = height;
  Builder builder(list, previous);
  if (camera.clearMode() == CameraClearMode::SolidColor) builder.clear(camera.node().id(), camera.backgroundColor());
  for (const UiRoot* root : camera.roots()) builder.root(*root);
  return list;
}

// The rects to redraw to turn the previous frame's image into this one's; empty when nothing
// changed. A different screen size damages everything.
std::vector<gfx::PixelRect> DisplayList::damageSince(const DisplayList& previous) const {
  if (previous.m_width != m_width || previous.m_height != m_height) return {{0, 0, m_width, m_height}};
  // The same pieces in the same order (a drag, an edit): only those that changed are damaged.
  if (std::equal(m_pieces.begin(), m_pieces.end(), previous.m_pieces.begin(), previous.m_pieces.end(),
                 [](const Piece& a, const Piece& b) { return a.identity() == b.identity(); })) {
    std::vector<gfx::PixelRect> damage;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
      const Piece& now = m_pieces[i];
      const Piece& old = previous.m_pieces[i];
      if (old.stamp != now.stamp || old.box != now.box) {
        // Redrawing the old box brings back what lay beneath; the new box shows the piece where it
        // is now.
        damage.push_back(old.box);
        damage.push_back(now.box);
      }
    }
    return merged(std::move(damage), m_width, m_height);
  }
  std::unordered_map<std::uint64_t, std::size_t> before;
  std::unordered_map<std::uint64_t, int> seen;
  for (std::size_t i = 0; i < previous.m_pieces.size(); ++i) {
    before.emplace(previous.m_pieces[i].identity(), i);
    ++seen[previous.m_pieces[i].identity()];
  }
  // One count per earlier piece and two per present one, so 3 for a present piece can only mean
  // once in each list: once now and twice before gives 4, twice now and once before 5.
  for (const Piece& p : m_pieces) seen[p.identity()] += 2;

  std::vector<gfx::PixelRect> damage;
  std::vector<bool> matchedBefore(previous.m_pieces.size(), false);
  // The pieces found in both lists, in this list's order, with their index in the previous one.
  std::vector<std::pair<const Piece*, std::size_t>> kept;
  for (const Piece& p : m_pieces) {
    const auto it = before.find(p.identity());
    // A piece met more than once in either list (one node drawn twice) is simply redrawn.
    if (it == before.end() || seen[p.identity()] != 3) {
      damage.push_back(p.box);
      continue;
    }
    const Piece& old = previous.m_pieces[it->second];
    matchedBefore[it->second] = true;
    if (old.stamp != p.stamp || old.box != p.box) {
      damage.push_back(old.box);
      damage.push_back(p.box);
    }
    kept.emplace_back(&p, it->second);
  }
  for (std::size_t i = 0; i < previous.m_pieces.size(); ++i) {
    // Covers pieces that are gone and the earlier places of those met more than once.
    if (!matchedBefore[i]) damage.push_back(previous.m_pieces[i].box);
  }
  // Pieces that changed places in the order: from the first to the last that differ, both lists side by side.
  std::vector<std::size_t> order;
  // Rising indices mean nothing changed places, even if pieces came or went between. From A B C D
  // to A C B D they are 0 2 1 3, sorted 0 1 2 3: only places 1 and 2 differ, so only B and C are
  // damaged.
  for (const auto& [piece, index] : kept) order.push_back(index);
  std::vector<std::size_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::size_t first = 0;
  while (first < order.size() && order[first] == sorted[first]) ++first;
  if (first < order.size()) {
    // The search from the end needs no lower bound: order[first] differs, so it stops there at the
    // latest.
    std::size_t last = order.size() - 1;
    while (order[last] == sorted[last]) --last;
    for (std::size_t i = first; i <= last; ++i) {
      damage.push_back(kept[i].first->box);
      damage.push_back(previous.m_pieces[kept[i].second].box);
    }
  }
  return merged(std::move(damage), m_width, m_height);
}

// How many pieces at the start are equal in both lists, clears included: lists of five that first
// differ at the third give 2. Another screen size gives 0, as the boxes were cut to a different
// image.
std::size_t DisplayList::sharedStart(const DisplayList& previous) const {
  if (previous.m_width != m_width || previous.m_height != m_height) return 0;
  const auto differ =
      std::mismatch(m_pieces.begin(), m_pieces.end(), previous.m_pieces.begin(), previous.m_pieces.end());
  return static_cast<std::size_t>(differ.first - m_pieces.begin());
}

}  // namespace letrova
