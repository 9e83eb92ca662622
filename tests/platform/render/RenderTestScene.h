#pragma once

// A scene for renderer and camera tests, written in the screen-description format inline, drawn by a renderer of
// the canvas's size (times the scale factor). Texture names in the description resolve to the pictures given by
// name; "Main Camera" and "Canvas" are the usual names of the main camera and the UI root.

#include <map>
#include <sstream>
#include <memory>
#include <string>

#include "platform/gfx/Texture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/SceneError.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewAssets.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova::test {

class RenderTestScene : public ViewTestScene {
 public:
  RenderTestScene(Vec2 canvasSize, std::string_view xml, std::map<std::string, gfx::TexturePtr> textures = {},
                  float scaleFactor = 1.0f)
      : ViewTestScene(canvasSize, scaleFactor, &registerRenderComponents),
        renderer(*scene, static_cast<int>(canvasSize.x * scaleFactor), static_cast<int>(canvasSize.y * scaleFactor)) {
    ViewAssets::setTextureResolver(registry,
                                   [textures = std::move(textures)](std::string_view name) -> gfx::TexturePtr {
                                     const auto it = textures.find(std::string(name));
                                     return it == textures.end() ? nullptr : it->second;
                                   });
    ScreenLoader(*scene, LETROVA_SOURCE_DIR "/screens").loadText(xml, root(), "scene");
  }

  // The node at a path from the root; throws SceneError when there is none.
  Node& node(std::string_view path) const {
    Node* found = scene->find(path);
    if (!found) throw SceneError("test scene has no node '" + std::string(path) + "'");
    return *found;
  }
  // The first T on the node at path; throws SceneError when it has none.
  template <class T>
  T& get(std::string_view path) const {
    T* component = node(path).getComponent<T>();
    if (!component) throw SceneError("test scene node '" + std::string(path) + "' lacks the component asked for");
    return *component;
  }

  // Draws a frame as the frame loop does (layout, then drawing) and returns the screen image.
  gfx::TexturePtr frame() {
    renderer.layout();
    renderer.renderFrame();
    return renderer.screen().toTexture();
  }

  Renderer renderer;
};

// A size x size picture of square cells of `cell` pixels, a and b in turn.
inline gfx::TexturePtr checker(int size, gfx::Rgba8 a, gfx::Rgba8 b, const std::string& name, int cell = 4) {
  auto t = gfx::Texture::create(size, size, name);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
  }
  return t;
}

// Node attributes placing a node's rect at x, y (its lower-left corner in the parent's rect), w x h, pivot centred.
inline std::string at(float x, float y, float w, float h) {
  std::ostringstream out;
  out << "anchorMin='0,0' anchorMax='0,0' anchoredPosition='" << x + w / 2 << "," << y + h / 2 << "' sizeDelta='" << w
      << "," << h << "'";
  return out.str();
}

// Node attributes that make a node cover its parent.
inline constexpr const char* kFill = "anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'";

// The pixel at (x, y) counted from the bottom-left corner, as screen positions are.
inline gfx::Rgba8 screenPixel(const gfx::Texture& screen, int x, int y) {
  return screen.getPixel(x, screen.height() - 1 - y);
}

}  // namespace letrova::test
