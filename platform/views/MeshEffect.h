#pragma once

// The hook to change a text view's generated vertices. A mesh effect is a component on the text view's node; each
// time the text view rebuilds its geometry (in the layout pass, when its text, font, size, style, alignment, line
// spacing, colour, rect or drawing scale changed, or when an effect asks for it) it lays the text out as six
// vertices per visible character, in the order of the characters (see gfx::TextGeometry for the corner order),
// applies its gradient, then hands the vertices to every enabled mesh effect on its node in the order the effects
// were added. Whatever positions and colours the effects leave are drawn.

#include <vector>

#include "platform/gfx/TextGeometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

// A vertex of generated text: position (x, y, z) in the text view's local space, colour, texture coordinates.
using Vertex = gfx::TextVertex;

class TextView;

class MeshEffect : public Component {
 public:
  // Changes the vertices in place: six per visible character, in order.
  virtual void modifyMesh(std::vector<Vertex>& verts) = 0;

  // Makes the text view on this node rebuild its geometry in the next layout pass (call it when a setting of the
  // effect changes). Does nothing when the node has no text view.
  void setVerticesDirty();
  // The text view on this node, or nullptr.
  TextView* textView() const;

  // Registers "enabled"; an effect's own bind starts with b.inherit<MeshEffect>().
  static void bind(ClassBuilder<MeshEffect>& b);

 protected:
  // Switching an effect on or off rebuilds the text; an override must call these.
  void onShown() override { setVerticesDirty(); }
  void onHidden() override { setVerticesDirty(); }
};

}  // namespace letrova
