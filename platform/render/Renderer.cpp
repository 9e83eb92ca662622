#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/Color.h"
#include "platform/gfx/DrawnPictureCache.h"
#include "platform/gfx/SharedTextLayouts.h"
#include "platform/gfx/TextCoverage.h"
#include "platform/render/Camera.h"
#include "platform/render/NodeLook.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/views/Graphic.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {

namespace {

// Closes the damage clip also when a piece throws, so that the screen image's stack stays balanced.
class ClipScope {
 public:
  ClipScope(gfx::Painter& painter, const std::vector<gfx::PixelRect>& rects) : m_painter(painter) {
    m_painter.pushClip(rects);
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  ~ClipScope() {
    try {
      m_painter.popClip();
    } catch (...) {
      // Only a mismatched stack throws, and the pieces close what they open.
    }
  }

 private:
  gfx::Painter& m_painter;
};

gfx::PixelRect intersect(const gfx::PixelRect& a, const gfx::PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int bottom = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int top = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || top <= bottom) return {};
  return {left, bottom, right - left, top - bottom};
}

// The pixels a piece paints over opaquely, cut to the whole pixels of its clip; empty when it does not.
gfx::PixelRect opaquePixelsOf(const Piece& piece) {
  if (piece.kind != Piece::Kind::Graphic) return {};
  const Graphic* graphic = graphicOf(*piece.node);
  if (!graphic) return {};
  const std::optional<gfx::PixelRect> opaque = graphic->opaquePixels(piece.stamp.world, piece.stamp.alpha);
  if (!opaque) return {};
  if (piece.stamp.clip == PieceStamp::kNoClip) return *opaque;
  const Rect& clip = piece.stamp.clip;
  const double left = std::ceil(static_cast<double>(clip.x));
  const double bottom = std::ceil(static_cast<double>(clip.y));
  const double right = std::floor(static_cast<double>(clip.max().x));
  const double top = std::floor(static_cast<double>(clip.max().y));
  if (!(right > left) || !(top > bottom)) return {};
  const auto limited = [](double v) { return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8)); };
  return intersect(*opaque, {limited(left), limited(bottom), limited(right) - limited(left),
                             limited(top) - limited(bottom)});
}

// The parts of rect that cover leaves (at most four).
void subtract(const gfx::PixelRect& rect, const gfx::PixelRect& cover, std::vector<gfx::PixelRect>& out) {
  const gfx::PixelRect common = intersect(rect, cover);
  if (common.width <= 0) {
    out.push_back(rect);
    return;
  }
  const int right = rect.x + rect.width;
  const int top = rect.y + rect.height;
  const int commonRight = common.x + common.width;
  const int commonTop = common.y + common.height;
  if (common.y > rect.y) out.push_back({rect.x, rect.y, rect.width, common.y - rect.y});
  if (commonTop < top) out.push_back({rect.x, commonTop, rect.width, top - commonTop});
  if (common.x > rect.x) out.push_back({rect.x, common.y, common.x - rect.x, common.height});
  if (commonRight < right) out.push_back({commonRight, common.y, right - commonRight, common.height});
}

// What each piece of a frame has to draw of the damage: nothing (a later piece paints a plain opaque colour over all
// of it there, as a page over the camera's clear), all of it, or only some rects (a page's colour under the cards
// on it). Left-out pixels are painted over opaquely later in the frame, so the frame's pixels are the same. Only the
// few largest opaque boxes are kept as covers, which keeps this linear in the pieces.
struct Visibility {
  bool covered = false;
  std::vector<gfx::PixelRect> only;  // when not empty: the piece is drawn inside these rects alone
};

std::vector<Visibility> visibility(const DisplayList& list, const std::vector<gfx::PixelRect>& damage,
                                   std::size_t upTo) {
  constexpr std::size_t kCovers = 8;
  // Clipping a piece to what the covers leave pays only for large pieces, and only up to a few rects.
  constexpr long long kClippedArea = 64 * 1024;
  constexpr std::size_t kMostParts = 16;
  const std::vector<Piece>& pieces = list.pieces();
  std::vector<Visibility> shown(pieces.size());
  std::vector<gfx::PixelRect> covers;
  std::vector<gfx::PixelRect> parts;
  std::vector<gfx::PixelRect> rest;
  for (std::size_t i = std::min(upTo, pieces.size()); i-- > 0;) {
    const Piece& piece = pieces[i];
    if (!covers.empty()) {
      parts.clear();
      for (const gfx::PixelRect& r : damage) {
        const gfx::PixelRect part = intersect(r, piece.box);
        if (part.width > 0) parts.push_back(part);
      }
      long long before = 0;
      for (const gfx::PixelRect& p : parts) before += p.area();
      for (const gfx::PixelRect& cover : covers) {
        rest.clear();
        for (const gfx::PixelRect& p : parts) subtract(p, cover, rest);
        parts.swap(rest);
      }
      if (parts.empty()) {
        shown[i].covered = true;
        continue;
      }
      long long after = 0;
      for (const gfx::PixelRect& p : parts) after += p.area();
      if (before >= kClippedArea && after * 2 < before && parts.size() <= kMostParts) shown[i].only = parts;
    }
    const gfx::PixelRect opaque = opaquePixelsOf(piece);
    if (opaque.width <= 0 || opaque.height <= 0) continue;
    covers.push_back(opaque);
    std::sort(covers.begin(), covers.end(), [](const auto& a, const auto& b) { return a.area() > b.area(); });
    if (covers.size() > kCovers) covers.pop_back();
  }
  return shown;
}

}  // namespace

Renderer::Renderer(Scene& scene, int width, int height)
    : m_scene(scene), m_screen(std::make_unique<gfx::Painter>(width, height)) {
  if (scene.services().find<Renderer>()) throw SceneError("the scene already has a renderer");
  scene.services().set<Renderer>(this);
}

Renderer::~Renderer() {
  detach();
  if (m_scene.services().find<Renderer>() == this) m_scene.services().set<Renderer>(nullptr);
}

Renderer* Renderer::forScene(const Scene& scene) { return scene.services().find<Renderer>(); }

void Renderer::attach(App& app) {
  detach();
  m_app = &app;
  m_layoutHook = app.addLayoutPass([this] { layout(); });
  m_drawHook = app.addDrawPass([this] {
    const Vec2 size = m_app->screenSize();
    resize(static_cast<int>(size.x), static_cast<int>(size.y));
    renderFrame();
  });
  // An overlay that changed while the app was idle (a toast shown after the frame was drawn) needs a frame now.
  m_wakeHook = app.addWakeSource([this]() -> std::optional<double> {
    if (m_overlayState && m_lastSignature && m_overlayState() != m_lastSignature->overlay) return m_app->time();
    return std::nullopt;
  });
}

void Renderer::detach() {
  if (!m_app) return;
  m_app->removeHook(m_layoutHook);
  m_app->removeHook(m_drawHook);
  m_app->removeHook(m_wakeHook);
  m_app = nullptr;
}

void Renderer::resize(int width, int height) {
  if (width == this->width() && height == this->height()) return;
  m_screen = std::make_unique<gfx::Painter>(width, height);
  dropCaches();
}

void Renderer::setOverlay(Overlay overlay, OverlayState state) {
  m_overlay = std::move(overlay);
  m_overlayState = std::move(state);
  m_screenValid = false;
}

void Renderer::dropCaches() {
  m_rasters.clear();
  m_underlay.clear();
  gfx::TextCoverage::clearCache();
  gfx::SharedTextLayouts::clear();
  gfx::DrawnPictureCache::clearAll();
  m_last = DisplayList();
  m_screenValid = false;
}

std::unique_ptr<gfx::Painter> Renderer::exchangeScreen(std::unique_ptr<gfx::Painter> image) {
  std::swap(m_screen, image);
  m_underlay.clear();
  return image;
}

void Renderer::layout() { updateViewGeometry(m_scene.root()); }

Renderer::Signature Renderer::signature() const {
  Signature s;
  s.changes = m_scene.changeCounter();
  s.textures = gfx::Texture::changeEpoch();
  if (m_overlayState) s.overlay = m_overlayState();
  // A UI root's camera is a plain field that code may set without a setter; which camera draws which root is read.
  Camera* mainCamera = Camera::main(m_scene);
  for (const UiRoot* root : UiRoot::shownRoots(m_scene)) s.roots.emplace_back(root, root->drawingCamera(mainCamera));
  return s;
}

void Renderer::renderFrame() {
  Signature now = signature();
  if (m_screenValid && m_lastSignature && *m_lastSignature == now && !(m_overlay && !m_overlayState)) return;
  const bool overlayChanged =
      !m_lastSignature || m_lastSignature->overlay != now.overlay || (m_overlay && !m_overlayState);

  DisplayList list = DisplayList::forFrame(m_scene, width(), height(), &m_last);
  std::vector<gfx::PixelRect> damage;
  if (!m_screenValid || overlayChanged) {
    damage = {{0, 0, width(), height()}};
  } else {
    damage = list.damageSince(m_last);
  }
  m_lastSignature = std::move(now);
  if (damage.empty()) {
    m_last = std::move(list);
    return;
  }
  const Underlay underlay = planUnderlay(list, damage);
  draw(list, damage, true, underlay);
  m_rasters.dropUnused();
  m_last = std::move(list);
  m_screenValid = true;
  m_lastRedrawn = boxAround(damage);
  ++m_frameCount;
}

Renderer::Underlay Renderer::planUnderlay(const DisplayList& list, std::vector<gfx::PixelRect>& damage) {
  const bool whole = damage.size() == 1 && damage.front() == gfx::PixelRect{0, 0, width(), height()};
  const std::size_t shared = whole ? 0 : list.sharedStart(m_last);
  std::optional<std::uint64_t> changed;
  if (shared < list.pieces().size()) changed = list.pieces()[shared].identity();
  const bool sameChange = changed && changed == m_lastChanged && shared == m_lastShared;
  m_lastChanged = changed;
  m_lastShared = shared;
  if (whole) return {};
  if (const std::size_t kept = m_underlay.usableFor(list, damage); kept > 0) return {kept, 0};
  if (!sameChange) return {};
  // Where the changed pieces are and were: the run of pieces from the first changed one on that the last frame had
  // at the same places (a dragged layer's pieces).
  std::vector<gfx::PixelRect> moved;
  for (std::size_t i = shared; i < list.pieces().size() && i < m_last.pieces().size(); ++i) {
    const Piece& now = list.pieces()[i];
    const Piece& before = m_last.pieces()[i];
    if (now.identity() != before.identity() || now == before) break;
    moved.push_back(now.box);
    moved.push_back(before.box);
  }
  const std::optional<gfx::PixelRect> area = UnderlayCache::areaToKeep(list, shared, moved, damage, width(), height());
  if (!area) return {};
  // The area is drawn whole, with what else the frame damaged.
  std::erase_if(damage, [&](const gfx::PixelRect& r) { return contains(*area, r); });
  damage.insert(damage.begin(), *area);
  return {0, shared};
}

void Renderer::draw(const DisplayList& list, const std::vector<gfx::PixelRect>& damage, bool withOverlay,
                    Underlay underlay) {
  // Until this frame is drawn whole, the screen image does not hold it.
  m_screenValid = false;
  m_stats = RenderStats{};
  m_stats.pieces = static_cast<int>(list.pieces().size());
  for (const gfx::PixelRect& r : damage) m_stats.damagedPixels += static_cast<long long>(r.width) * r.height;
  const bool whole = damage.size() == 1 && damage.front() == gfx::PixelRect{0, 0, width(), height()};
  std::optional<ClipScope> clip;
  if (!whole) clip.emplace(*m_screen, damage);
  if (underlay.startAt > 0) {
    // The damage inside the kept pixels starts from them; the rest is drawn from the first piece.
    std::vector<gfx::PixelRect> inside;
    std::vector<gfx::PixelRect> outside;
    for (const gfx::PixelRect& r : damage) (m_underlay.covers(r) ? inside : outside).push_back(r);
    if (!outside.empty()) {
      const ClipScope part(*m_screen, outside);
      drawPieces(list, 0, outside, {});
    }
    const ClipScope part(*m_screen, inside);
    m_underlay.drawInto(*m_screen);
    ++m_stats.underlaysReused;
    drawPieces(list, underlay.startAt, inside, {});
  } else {
    drawPieces(list, 0, damage, underlay.keepAt > 0 ? std::optional<std::size_t>(underlay.keepAt) : std::nullopt);
  }
  if (withOverlay && m_overlay) m_overlay(*m_screen);
}

void Renderer::drawPieces(const DisplayList& list, std::size_t from, const std::vector<gfx::PixelRect>& rects,
                          std::optional<std::size_t> keepAt) {
  const std::vector<Piece>& pieces = list.pieces();
  const std::vector<Visibility> shown = visibility(list, rects, pieces.size());
  // Up to the kept area's pieces, only they may cover each other: the kept pixels are what they alone composite to.
  std::vector<Visibility> under;
  if (keepAt) under = visibility(list, rects, *keepAt);
  for (std::size_t i = from; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    // The kept area (the first rect) is drawn whole from the first clear on: the screen holds what is under this piece.
    if (keepAt && i == *keepAt) {
      m_underlay.keep(*m_screen, rects.front(), list, i);
      ++m_stats.underlaysKept;
    }
    if (!std::any_of(rects.begin(), rects.end(), [&](const gfx::PixelRect& r) { return overlaps(r, piece.box); })) {
      continue;
    }
    const Visibility& seen = keepAt && i < *keepAt ? under[i] : shown[i];
    if (seen.covered) {
      ++m_stats.piecesCovered;
      continue;
    }
    ++m_stats.piecesDrawn;
    std::optional<ClipScope> uncovered;
    if (!seen.only.empty()) {
      uncovered.emplace(*m_screen, seen.only);
      ++m_stats.piecesClipped;
    }
    const bool clipped = piece.stamp.clip != PieceStamp::kNoClip;
    if (clipped) m_screen->pushClip(piece.stamp.clip, Affine2D{});
    switch (piece.kind) {
      case Piece::Kind::Clear:
        m_screen->clear(piece.stamp.color);
        break;
      case Piece::Kind::Graphic:
        // A graphic keeps what is costly to draw itself: a text view its coverage, a picture its drawn size.
        if (Graphic* graphic = graphicOf(*piece.node)) graphic->draw(*m_screen, piece.stamp.world, piece.stamp.alpha);
        break;
      case Piece::Kind::Masked:
        m_rasters.draw(piece, *m_screen, m_stats);
        break;
    }
    if (clipped) m_screen->popClip();
  }
}

void Renderer::renderCamera(const Camera& camera) {
  const DisplayList list = DisplayList::forCamera(camera, width(), height(), &m_last);
  draw(list, {{0, 0, width(), height()}}, false, Underlay{});
  // The screen image now holds the camera's picture, not the frame's: the next frame draws it again, and the app
  // runs that frame even when nothing else changes.
  m_screenValid = false;
  m_scene.countChange();
}

gfx::TexturePtr Renderer::readPixels(const gfx::PixelRect& rect) const { return m_screen->readRect(rect); }

}  // namespace letrova
