#pragma once

// The renderer draws the scene's UI roots into the screen image, an RGBA picture of the screen's size.
//
// Within a root, nodes are drawn parents before children and siblings in child order, each with its world transform
// (a tilt about x or y foreshortens it), skipping inactive nodes. Canvas group alphas multiply down the tree; a soft
// mask draws its node's children through a mask as large as their bounds (clipped to the screen), never the whole
// screen. See Camera.h for the order of cameras and UiRoot.h for which camera draws a root.
//
// A frame draws only what changed. When nothing the scene shows has changed since the last frame (the scene's change
// counter, the textures' pixels, the overlay, the screen size and which camera draws which root are the same), the
// frame is skipped and the screen image stays as it is. Otherwise the frame's display list (DisplayList.h) is
// compared with the last one and only the damaged rects are drawn again: a masked subtree (an editor layer's text
// stack) from the raster kept of it (RasterCache.h), a text view through its coverage kept by the drawing layer
// (gfx/TextCoverage.h), a filtered picture from its copy at the size it is drawn at (gfx/DrawnPictureCache.h). While
// one piece changes frame after frame (a dragged layer), a frame starts from the pixels kept under it
// (UnderlayCache.h). Drawn from scratch or piece by piece, a frame has the same pixels.
//
// One renderer serves one scene (it is the scene's Renderer service); cameras find it through forScene(). attach()
// puts layout() into the app's layout step and renderFrame() into its drawing step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"
#include "platform/render/DisplayList.h"
#include "platform/render/RasterCache.h"
#include "platform/render/UnderlayCache.h"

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
  // Says what the overlay shows; the overlay is drawn again when the answer changes. Without one, the overlay counts
  // as changed in every frame (every frame is drawn whole).
  using OverlayState = std::function<std::string()>;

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
  // The drawing step: every shown camera in depth order, then the roots without a camera, then the overlay; only
  // the damage since the last frame is drawn, and nothing at all when nothing changed. When no camera clears the
  // screen first, it starts from opaque black.
  void renderFrame();
  // Draws one camera now (see Camera::renderNow), over the whole screen image; the next frame draws the screen again.
  void renderCamera(const Camera& camera);
  // Frames renderFrame() drew so far (frames in which nothing changed are not drawn and not counted).
  std::uint64_t frameCount() const { return m_frameCount; }
  // The screen rect (origin bottom-left) that the last frame drawn redrew; the rest kept its pixels.
  gfx::PixelRect lastRedrawn() const { return m_lastRedrawn; }
  // What the last frame drawn, or renderCamera(), cost.
  const RenderStats& lastStats() const { return m_stats; }
  // Forgets the rasters, the pixels kept under a dragged piece, the last frame and what the drawing layer keeps (text
  // coverages and layouts, pictures at their drawn sizes): the next frame draws everything from scratch (tests compare
  // the two).
  void dropCaches();
  // How many rasters are kept between frames, and their pixels.
  std::size_t rasterCount() const { return m_rasters.size(); }
  long long rasterPixels() const { return m_rasters.pixels(); }

  // The screen image.
  gfx::Painter& screen() { return *m_screen; }
  const gfx::Painter& screen() const { return *m_screen; }
  // A rect of the screen image as a new upright straight-alpha texture (rect.x, rect.y: lower-left corner, origin
  // bottom-left).
  gfx::TexturePtr readPixels(const gfx::PixelRect& rect) const;

  // Sets the overlay drawn at the end of every frame (an empty function removes it) and what tells its changes.
  void setOverlay(Overlay overlay, OverlayState state = {});

  // Whether a CaptureScreen is open (the screen image is then the capture's).
  bool capturing() const { return m_capturing; }

 private:
  friend class CaptureScreen;
  // Puts image in place of the screen image and returns the one it replaces.
  std::unique_ptr<gfx::Painter> exchangeScreen(std::unique_ptr<gfx::Painter> image);

  // What a frame with nothing to draw has in common with the last one drawn.
  struct Signature {
    std::uint64_t changes = 0;
    std::uint64_t textures = 0;
    std::string overlay;
    std::vector<std::pair<const UiRoot*, const Camera*>> roots;
    friend bool operator==(const Signature&, const Signature&) = default;
  };
  Signature signature() const;
  // Where a frame's drawing starts from the kept underlay (UnderlayCache.h), and where it keeps one.
  struct Underlay {
    std::size_t startAt = 0;  // pieces the kept underlay stands for (0: none, draw from the first piece)
    std::size_t keepAt = 0;   // keep the damage's pixels once this many pieces are drawn (0: keep nothing)
  };
  // Draws the pieces that touch the damage, inside it; the overlay goes on top when asked.
  void draw(const DisplayList& list, const std::vector<gfx::PixelRect>& damage, bool withOverlay, Underlay underlay);
  // Draws pieces from `from` on that touch rects (the screen's clip is set to them); once keepAt pieces are drawn, the
  // first rect is kept as the underlay.
  void drawPieces(const DisplayList& list, std::size_t from, const std::vector<gfx::PixelRect>& rects,
                  std::optional<std::size_t> keepAt);
  // Picks where this frame starts from and whether it keeps an underlay; may widen the damage to the area it keeps.
  Underlay planUnderlay(const DisplayList& list, std::vector<gfx::PixelRect>& damage);

  Scene& m_scene;
  std::unique_ptr<gfx::Painter> m_screen;
  App* m_app = nullptr;
  int m_layoutHook = 0;
  int m_drawHook = 0;
  int m_wakeHook = 0;
  Overlay m_overlay;
  OverlayState m_overlayState;
  std::uint64_t m_frameCount = 0;
  bool m_capturing = false;

  RasterCache m_rasters;
  UnderlayCache m_underlay;
  // The first piece the last frame drawn changed (its identity), and how many came before it: a piece that changes
  // frame after frame at the same place in the list gets an underlay.
  std::optional<std::uint64_t> m_lastChanged;
  std::size_t m_lastShared = 0;
  DisplayList m_last;
  // False until a frame has drawn the whole screen image, and again after anything else drew over it.
  bool m_screenValid = false;
  std::optional<Signature> m_lastSignature;
  gfx::PixelRect m_lastRedrawn;
  RenderStats m_stats;
};

}  // namespace letrova
