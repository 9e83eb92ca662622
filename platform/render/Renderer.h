#pragma once

// The renderer draws the scene's UI roots into the screen image, an RGBA picture of the screen's size.
//
// Within a root, nodes are drawn parents before children and siblings in child order, each with its world transform
// (a tilt about x or y foreshortens it), skipping inactive nodes. Canvas group alphas multiply down the tree; a soft
// mask draws its node's children through a mask as large as their bounds (clipped to the screen), never the whole
// screen. See Camera.h for the order of cameras and UiRoot.h for which camera draws a root.
//
// One renderer serves one scene (it is the scene's Renderer service); cameras find it through forScene(). attach()
// puts layout() into the app's layout step and renderFrame() into its drawing step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry/Geometry.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class App;
class Camera;
class Node;
class Scene;
class UiRoot;

class Renderer {
 public:
  // Draws over the finished frame, in screen pixels (the toast box); it must leave the painter's stack as it was.
  using Overlay = std::function<void(gfx::Painter& screen)>;

  // A renderer of scene into a screen image of width x height pixels (transparent black at first). Throws
  // SceneError when the scene already has a renderer, gfx::GfxError for an invalid size.
  Renderer(Scene& scene, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer of the scene, or nullptr.
  static Renderer* forScene(const Scene& scene);

  Scene& scene() const { return m_scene; }
  int width() const { return m_screen->width(); }
  int height() const { return m_screen->height(); }
  // A new screen image of the new size (transparent black until the next frame is drawn).
  void resize(int width, int height);

  // Runs layout() in the app's layout step and, in its drawing step, follows the app's screen size (resize) and
  // draws a frame. A renderer attaches to one app at a time; destroying it detaches it.
  void attach(App& app);
  // Takes the hooks out of the app again.
  void detach();
  // The app it is attached to, or nullptr.
  App* attachedTo() const { return m_app; }

  // The layout step: brings the text geometry of every shown text view up to date (mesh effects run here).
  void layout();
  // The drawing step: every shown camera in depth order, then the roots without a camera, then the overlay.
  // When no camera clears the screen first, it starts from opaque black.
  void renderFrame();
  // Draws one camera now (see Camera::renderNow).
  void renderCamera(const Camera& camera);
  // Frames drawn by renderFrame() so far.
  std::uint64_t frameCount() const { return m_frameCount; }

  // The screen image.
  gfx::Painter& screen() { return *m_screen; }
  const gfx::Painter& screen() const { return *m_screen; }
  // A rect of the screen image as a new upright straight-alpha texture (rect.x, rect.y: lower-left corner, origin
  // bottom-left).
  gfx::TexturePtr readPixels(const gfx::PixelRect& rect) const;

  // Sets the overlay drawn at the end of every frame (an empty function removes it).
  void setOverlay(Overlay overlay) { m_overlay = std::move(overlay); }

  // Whether a CaptureScreen is open (the screen image is then the capture's).
  bool capturing() const { return m_capturing; }

 private:
  friend class CaptureScreen;
  // Puts image in place of the screen image and returns the one it replaces.
  std::unique_ptr<gfx::Painter> exchangeScreen(std::unique_ptr<gfx::Painter> image);

  void clearFor(const Camera& camera);
  void drawRoot(UiRoot& root);
  void drawNode(Node& node, float alpha, const UiRoot& drawing);
  void drawMasked(Node& node, float alpha, const UiRoot& drawing);
  // The screen box of what the subtrees of node's children draw, clipped to the screen, or nothing.
  std::optional<Rect> childrenBounds(Node& node, const UiRoot& drawing);
  void addBounds(Node& node, const UiRoot& drawing, std::optional<Rect>& box);

  Scene& m_scene;
  std::unique_ptr<gfx::Painter> m_screen;
  App* m_app = nullptr;
  int m_layoutHook = 0;
  int m_drawHook = 0;
  Overlay m_overlay;
  std::uint64_t m_frameCount = 0;
  bool m_capturing = false;
};

}  // namespace letrova
