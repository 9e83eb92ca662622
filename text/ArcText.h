#pragma once

// Arched text: a mesh effect on a text view that stands the characters on a circular arc, each turned to follow
// the curve. `_arcAngle` (degrees) is the angle of the arc: positive bends the line upward in the middle, negative
// downward, 0 leaves the geometry alone. `_spacing` spreads the characters along the arc (0 keeps their own
// spacing, 1 doubles their angular distance from the centre).
//
// For an arc of angle a (θ in radians) over the width w of the text view's rect with font size F:
//   R = (w / 2) / sin(θ / 2) + F / 2      the radius of the baseline arc
//   h = cos(θ / 2) * R                    how far below the origin the arc's centre lies
// and each letter (the quads of one grapheme cluster together) whose centre is (cx, cy) turns by -φ about that centre, φ = (cx / R in degrees) * (1 +
// spacing), and moves to ((R + cy) sin φ, (R + cy) cos φ - h): onto a circle of radius R + cy around (0, -h). A
// character at cx = 0 rises by R - h; multi-line text bends on concentric arcs. Only positions change, so colour
// tags and per-letter colours stay on their letters. Past 180 degrees the radius grows again and the line
// flattens; within about a tenth of a degree of a whole turn (radius without bound) the text stays straight.
//
// With fitToText (the text layers' setting) the width is the text's own (the horizontal extent of its quads)
// instead of the rect's, so a text narrower than its layer bends as an arch of its own width, and the bent line is
// moved up or down as a whole so that it stays centred where the straight line was: at any angle it keeps to its
// layer instead of rising by R - h out of it.

#include <span>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Ref.h"
#include "platform/views/MeshEffect.h"
#include "platform/views/TextView.h"

namespace letrova {

class Log;

class ArcText : public MeshEffect {
 public:
  // The six vertices of one character and their bounding box in the text view's local space.
  class CharacterQuad {
   public:
    CharacterQuad() = default;
    // Keeps exactly six vertices and their box; any other count logs "verts.Length != 6" (when a log is given)
    // and leaves the quad empty.
    explicit CharacterQuad(std::span<const Vertex> verts, Log* log = nullptr);

    std::vector<Vertex> Verts;
    letrova::Rect Rect;
  };

  // ---- Settings (screen description, or the arc slider of the style panel) ----

  // Degrees; 0 switches the effect off. Setting it rebuilds the text.
  float arcAngle() const { return m_arcAngle; }
  void setArcAngle(float degrees);
  float spacing() const { return m_spacing; }
  void setSpacing(float spacing);
  bool fitToText() const { return m_fitToText; }
  void setFitToText(bool on);

  // The text view it bends and the rect whose width it reads: those of its own node, taken when it is created
  // and each time it is shown.
  Ref<TextView> _text;
  NodeRef _rectTrans;

  // Bends the vertices in place: consecutive groups of six, one per glyph, the glyphs of one letter together; a last
  // group of fewer than six is left as it is. Does nothing while disabled, at angle 0, or without a text view and a rect.
  void ModifyVertices(std::vector<Vertex>& verts);
  void modifyMesh(std::vector<Vertex>& verts) override { ModifyVertices(verts); }

  static void bind(ClassBuilder<ArcText>& b);

 protected:
  void onCreated() override;
  void onShown() override;

 private:
  // Takes the text view and the rect of its own node and rebuilds the text.
  void takeOwnViews();

  float m_arcAngle = 0.0f;
  float m_spacing = 0.0f;
  bool m_fitToText = false;
};

}  // namespace letrova
