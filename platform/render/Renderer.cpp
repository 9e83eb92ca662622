#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/Graphic.h"
#include "platform/views/SoftMask.h"
#include "platform/views/ViewRegistration.h"

namespace letrova {

namespace {

Graphic* graphicOf(const Node& node) {
  for (Graphic* graphic : node.getComponents<Graphic>()) {
    if (graphic->enabled()) return graphic;
  }
  return nullptr;
}

SoftMask* softMaskOf(const Node& node) {
  for (SoftMask* mask : node.getComponents<SoftMask>()) {
    if (mask->enabled()) return mask;
  }
  return nullptr;
}

float groupAlphaOf(const Node& node) {
  float alpha = 1.0f;
  for (const CanvasGroup* group : node.getComponents<CanvasGroup>()) alpha *= group->effectiveAlpha();
  return alpha;
}

// A root below the one being drawn is drawn on its own (by its own camera).
bool isOtherRoot(const Node& node, const UiRoot& drawing) {
  if (&node == &drawing.node()) return false;
  const UiRoot* root = node.getComponent<UiRoot>();
  return root && root->isShown();
}

std::optional<Rect> unite(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const float left = std::min(a->x, b.x);
  const float bottom = std::min(a->y, b.y);
  const float right = std::max(a->max().x, b.max().x);
  const float top = std::max(a->max().y, b.max().y);
  return Rect{left, bottom, right - left, top - bottom};
}

std::optional<Rect> intersect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (!a || !b) return std::nullopt;
  const float left = std::max(a->x, b->x);
  const float bottom = std::max(a->y, b->y);
  const float right = std::min(a->max().x, b->max().x);
  const float top = std::min(a->max().y, b->max().y);
  if (!(right > left) || !(top > bottom)) return std::nullopt;
  return Rect{left, bottom, right - left, top - bottom};
}

// Closes an open soft mask also when drawing its content throws, so that the screen image's stack stays balanced
// for the next frame.
class MaskScope {
 public:
  MaskScope(gfx::Painter& painter, float alpha) : m_painter(painter), m_alpha(alpha) {}
  MaskScope(const MaskScope&) = delete;
  MaskScope& operator=(const MaskScope&) = delete;
  ~MaskScope() {
    try {
      m_painter.endMask(m_alpha);
    } catch (...) {
      // Only a mismatched stack throws here, and the inner scopes have closed theirs; nothing to add to the error
      // already on its way.
    }
  }

 private:
  gfx::Painter& m_painter;
  float m_alpha;
};

// The same for a group that fades its content.
class GroupScope {
 public:
  GroupScope(gfx::Painter& painter, float alpha) : m_painter(painter), m_alpha(alpha) {}
  GroupScope(const GroupScope&) = delete;
  GroupScope& operator=(const GroupScope&) = delete;
  ~GroupScope() {
    try {
      m_painter.popGroup(m_alpha);
    } catch (...) {
      // As for MaskScope.
    }
  }

 private:
  gfx::Painter& m_painter;
  float m_alpha;
};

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
}

void Renderer::detach() {
  if (!m_app) return;
  m_app->removeHook(m_layoutHook);
  m_app->removeHook(m_drawHook);
  m_app = nullptr;
}

void Renderer::resize(int width, int height) {
  if (width == this->width() && height == this->height()) return;
  m_screen = std::make_unique<gfx::Painter>(width, height);
}

std::unique_ptr<gfx::Painter> Renderer::exchangeScreen(std::unique_ptr<gfx::Painter> image) {
  std::swap(m_screen, image);
  return image;
}

void Renderer::layout() { updateViewGeometry(m_scene.root()); }

void Renderer::renderFrame() {
  std::vector<Camera*> cameras;
  for (Camera* camera : m_scene.root().getComponentsInChildren<Camera>()) {
    if (camera->isShown()) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  if (cameras.empty() || cameras.front()->clearMode() != CameraClearMode::SolidColor) {
    m_screen->clear(Color{0.0f, 0.0f, 0.0f, 1.0f});
  }
  for (const Camera* camera : cameras) renderCamera(*camera);
  for (UiRoot* root : UiRoot::shownRoots(m_scene)) {
    if (!root->drawingCamera()) drawRoot(*root);
  }
  if (m_overlay) m_overlay(*m_screen);
  ++m_frameCount;
}

void Renderer::renderCamera(const Camera& camera) {
  clearFor(camera);
  for (UiRoot* root : camera.roots()) drawRoot(*root);
}

void Renderer::clearFor(const Camera& camera) {
  if (camera.clearMode() == CameraClearMode::SolidColor) m_screen->clear(camera.backgroundColor());
}

gfx::TexturePtr Renderer::readPixels(const gfx::PixelRect& rect) const { return m_screen->readRect(rect); }

void Renderer::drawRoot(UiRoot& root) {
  float alpha = 1.0f;
  for (const Node* above = root.node().parent(); above; above = above->parent()) alpha *= groupAlphaOf(*above);
  drawNode(root.node(), alpha, root);
}

void Renderer::drawNode(Node& node, float alpha, const UiRoot& drawing) {
  if (!node.activeSelf() || isOtherRoot(node, drawing)) return;
  alpha *= groupAlphaOf(node);
  if (!(alpha > 0.0f)) return;
  if (softMaskOf(node)) {
    drawMasked(node, alpha, drawing);
    return;
  }
  if (Graphic* graphic = graphicOf(node)) graphic->draw(*m_screen, node.worldTransform(), alpha);
  for (Node* child : node.children()) drawNode(*child, alpha, drawing);
}

void Renderer::drawMasked(Node& node, float alpha, const UiRoot& drawing) {
  const SoftMask& mask = *softMaskOf(node);
  Graphic* graphic = graphicOf(node);
  const Affine2D toScreen = node.worldTransform();
  if (graphic && mask.showMaskGraphic()) graphic->draw(*m_screen, toScreen, alpha);

  const float maskAlpha = std::clamp(mask.alpha(), 0.0f, 1.0f);
  if (!(maskAlpha > 0.0f) || node.childCount() == 0) return;
  // Without a graphic the mask limits nothing: at full alpha the children are drawn as they are, otherwise they
  // are faded together as one group (overlapping children do not show through each other).
  if (!graphic && maskAlpha >= 1.0f) {
    for (Node* child : node.children()) drawNode(*child, alpha, drawing);
    return;
  }
  std::optional<Rect> box = childrenBounds(node, drawing);
  if (graphic) box = intersect(box, graphic->screenBounds(toScreen));
  if (!box) return;

  if (!graphic) {
    m_screen->pushGroup(*box);
    GroupScope scope(*m_screen, maskAlpha);
    for (Node* child : node.children()) drawNode(*child, alpha, drawing);
    return;
  }
  m_screen->beginMask(*box);
  graphic->drawMaskShape(*m_screen, toScreen);
  m_screen->beginMaskedContent();
  MaskScope scope(*m_screen, maskAlpha);
  for (Node* child : node.children()) drawNode(*child, alpha, drawing);
}

std::optional<Rect> Renderer::childrenBounds(Node& node, const UiRoot& drawing) {
  std::optional<Rect> box;
  for (Node* child : node.children()) addBounds(*child, drawing, box);
  return intersect(box, Rect{0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height())});
}

void Renderer::addBounds(Node& node, const UiRoot& drawing, std::optional<Rect>& box) {
  if (!node.activeSelf() || isOtherRoot(node, drawing) || !(groupAlphaOf(node) > 0.0f)) return;
  Graphic* graphic = graphicOf(node);
  std::optional<Rect> own = graphic ? graphic->screenBounds(node.worldTransform()) : std::nullopt;
  if (own) box = unite(box, *own);
  // A nested mask with a graphic keeps its children inside that graphic's box, which is already counted.
  if (softMaskOf(node) && graphic) return;
  for (Node* child : node.children()) addBounds(*child, drawing, box);
}

}  // namespace letrova
