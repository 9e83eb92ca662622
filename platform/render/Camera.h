#pragma once

// A render camera: it draws the UI roots whose drawing camera it is into the screen image. Every frame the renderer
// runs the shown cameras in order of depth (ties in tree order); each first clears the whole screen image to its
// background colour when its clear mode is "SolidColor" ("None" draws over what earlier cameras left), then draws
// its roots. renderNow() does the same at once, between frames (a capture sets a background and reads the screen).
//
// World space is screen pixels with the origin at the bottom-left corner (the scene root maps canvas units to
// pixels), and UI roots cover the whole screen, so a world position is also where it lands on the screen.

#include <string>
#include <vector>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/PixelRect.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class Scene;
class UiRoot;

enum class CameraClearMode { SolidColor, None };

class Camera : public Component {
 public:
  // ---- Settings ----
  // (Each setter that changes a value counts as a change of what the scene shows.)

  CameraClearMode clearMode() const { return m_clearMode; }
  void setClearMode(CameraClearMode mode);
  // "SolidColor" or "None".
  std::string clearModeName() const;
  // Sets the clear mode by name; throws SceneError naming the node for another name.
  void setClearModeName(std::string name);
  // The colour the screen is cleared to (opaque black by default).
  Color backgroundColor() const { return m_backgroundColor; }
  void setBackgroundColor(Color color);
  // Cameras draw in increasing depth (0 by default).
  int depth() const { return m_depth; }
  void setDepth(int depth);
  // The main camera draws the UI roots that name no camera (see UiRoot.h).
  bool isMain() const { return m_isMain; }
  void setIsMain(bool on);

  // ---- Drawing and screen reads ----

  // Draws now into the screen image: clear as the clear mode says, then this camera's UI roots (even while the
  // camera's node is inactive). Throws SceneError when the scene has no renderer.
  void renderNow();
  // The UI roots this camera draws, in drawing order.
  std::vector<UiRoot*> roots() const;
  // Where a world position lands on the screen, in pixels from the bottom-left corner.
  Vec2 worldToScreenPoint(Vec2 world) const;
  // A new texture holding the screen image's pixels in rect (x, y its lower-left corner in screen pixels, origin
  // bottom-left); the texture is upright and has straight alpha. Throws SceneError when the scene has no renderer.
  gfx::TexturePtr readPixels(const gfx::PixelRect& rect) const;

  // The shown camera marked main that comes first in tree order, or nullptr.
  static Camera* main(const Scene& scene);

  static void bind(ClassBuilder<Camera>& b);

 private:
  CameraClearMode m_clearMode = CameraClearMode::SolidColor;
  Color m_backgroundColor = Color::black();
  int m_depth = 0;
  bool m_isMain = false;
};

}  // namespace letrova
