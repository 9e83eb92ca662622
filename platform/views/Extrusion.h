#pragma once

// An extrusion draws its node's text view as a solid body: the text repeated, a screen pixel apart, from where it is
// to where the node `to` is (that node's own place left out), all in the text's colours darkened by shade. A 3D
// shadow copy extruded to the face of its text makes one solid block behind it. The text view asks its node's
// enabled extrusion when it draws and when it measures its bounds; without `to` nothing changes. A copy that lies
// inside the body of a deeper one (`inside`: a node whose own extrusion reaches somewhere) draws nothing while that
// node shows, so that the copies make one body of one shade rather than bands.

#include <optional>

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Extrusion : public Component {
 public:
  // The node the body reaches to (the face the shadow lies behind).
  NodeRef to;
  // The deeper copy whose body covers this one, or none.
  NodeRef inside;
  // The share of each colour channel the body keeps: 1 its own colour, 0 black.
  float shade() const { return m_shade; }
  void setShade(float shade);

  // The vector, in its node's own space, from the node to `to` (both by their rects' centres), or none without a
  // target or when it lies on the node.
  std::optional<Vec2> reach() const;
  // True while `inside` shows a body (it is active and its enabled extrusion reaches somewhere).
  bool covered() const;

  static void bind(ClassBuilder<Extrusion>& b);

 private:
  float m_shade = 0.7f;
};

}  // namespace letrova
