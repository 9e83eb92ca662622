#pragma once

// A 3D affine transform (a 3 x 3 linear part m and a translation t), in doubles. Nodes compose these down the tree and
// project only at the end: projecting each level first would lose the depth that a parent's tilt turns back into the
// screen plane.

#include "platform/geometry/Geometry.h"

namespace letrova {

struct Transform3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double t[3] = {0, 0, 0};

  Transform3 operator*(const Transform3& r) const {
    Transform3 out;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        out.m[i][j] = m[i][0] * r.m[0][j] + m[i][1] * r.m[1][j] + m[i][2] * r.m[2][j];
      }
      out.t[i] = m[i][0] * r.t[0] + m[i][1] * r.t[1] + m[i][2] * r.t[2] + t[i];
    }
    return out;
  }

  // A uniform scale by f on every axis.
  static Transform3 scale(double f) {
    Transform3 out;
    out.m[0][0] = f;
    out.m[1][1] = f;
    out.m[2][2] = f;
    return out;
  }

  // The orthographic projection onto the screen of the z = 0 plane.
  Affine2D projected() const {
    return {static_cast<float>(m[0][0]), static_cast<float>(m[1][0]), static_cast<float>(m[0][1]),
            static_cast<float>(m[1][1]), static_cast<float>(t[0]),    static_cast<float>(t[1])};
  }
};

}  // namespace letrova
