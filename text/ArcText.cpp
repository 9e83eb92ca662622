#include "text/ArcText.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr std::size_t kQuadVertices = 6;
// sin(θ / 2) below this (θ within about 0.11 degrees of a whole turn) counts as no arc.
constexpr float kFlatSine = 1e-3f;

// The horizontal extent of the full groups of six.
float quadsWidth(const std::vector<Vertex>& verts, std::size_t quads) {
  // With no full group the vector may be empty, and front() needs an element.
  if (quads == 0) return 0.0f;
  float left = verts.front().x;
  float right = left;
  for (std::size_t i = 0; i < quads * kQuadVertices; ++i) {
    left = std::min(left, verts[i].x);
    right = std::max(right, verts[i].x);
  }
  return right - left;
}

}  // namespace

ArcText::CharacterQuad::CharacterQuad(std::span<const Vertex> verts, Log* log) {
  if (verts.size() != kQuadVertices) {
    if (log) log->error("verts.Length != 6");
    return;
  }
  Verts.assign(verts.begin(), verts.end());
  // Starting from the first vertex rather than zero keeps the origin out of the box when the
  // character lies away from it.
  float minX = Verts[0].x;
  float maxX = minX;
  float minY = Verts[0].y;
  float maxY = minY;
  for (const Vertex& v : Verts) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  Rect = letrova::Rect{minX, minY, maxX - minX, maxY - minY};
}

void ArcText::setArcAngle(float degrees) {
  // An unchanged value must not dirty the vertices, or repeated settings would each cost a
  // rebuild.
  if (degrees == m_arcAngle) return;
  m_arcAngle = degrees;
  setVerticesDirty();
}

void ArcText::setSpacing(float spacing) {
  if (spacing == m_spacing) return;
  m_spacing = spacing;
  setVerticesDirty();
}

void ArcText::setFitToText(bool on) {
  if (on == m_fitToText) return;
  m_fitToText = on;
  setVerticesDirty();
}

void ArcText::ModifyVertices(std::vector<Vertex>& verts) {
  if (!enabled() || m_arcAngle == 0.0f) return;
  TextView* text = _text.get();
  Node* rect = _rectTrans.get();
  if (!text || !rect) return;

  std::vector<CharacterQuad> quads;
  quads.reserve(verts.size() / kQuadVertices);
  for (std::size_t start = 0; start + kQuadVertices <= verts.size(); start += kQuadVertices) {
    quads.emplace_back(std::span<const Vertex>(verts).subspan(start, kQuadVertices));
  }

  const float w = m_fitToText ? quadsWidth(verts, quads.size()) : rect->rect().width;
  const auto F = static_cast<float>(text->fontSize());
  const float theta = m_arcAngle * kRadiansPerDegree;
  const float R = (w * 0.5f) / std::sin(theta * 0.5f) + F * 0.5f;
  const float h = std::cos(theta * 0.5f) * R;
  const float k = w / (theta * R);
  if (quads.empty()) return;
  // No width, or an arc within about a tenth of a degree of a whole turn (where the radius grows without bound
  // and the line flattens out), has no arc to stand on: the text stays straight rather than flying off.
  if (!(w > 0.0f) || std::abs(std::sin(theta * 0.5f)) < kFlatSine || !std::isfinite(R) || !std::isfinite(h) ||
      !std::isfinite(k)) {
    return;
  }

  float straightLow = quads.front().Rect.y;
  float straightHigh = quads.front().Rect.max().y;
  for (const CharacterQuad& quad : quads) {
    straightLow = std::min(straightLow, quad.Rect.y);
    straightHigh = std::max(straightHigh, quad.Rect.max().y);
  }
  const float straightCentreY = (straightLow + straightHigh) * 0.5f;

  // Letters, not glyphs, stand on the arc: the quads of one letter (a base and its marks, a conjunct) turn about the
  // letter's centre together.
  const std::vector<std::uint32_t>& letters = text->quadLetters();
  const bool byLetter = letters.size() == quads.size();
  for (std::size_t q = 0; q < quads.size();) {
    std::size_t last = q + 1;
    letrova::Rect box = quads[q].Rect;
    while (byLetter && last < quads.size() && letters[last] == letters[q]) {
      const letrova::Rect& r = quads[last].Rect;
      const float x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
      const float x1 = std::max(box.max().x, r.max().x), y1 = std::max(box.max().y, r.max().y);
      box = letrova::Rect{x0, y0, x1 - x0, y1 - y0};
      ++last;
    }
    const Vec2 centre = box.center();
    const float cx = centre.x;
    const float cy = centre.y;
    const float phi = k * (cx / w * m_arcAngle) * (m_spacing + 1.0f);
    const float phiRadians = phi * kRadiansPerDegree;
    const float dx = (R + cy) * std::sin(phiRadians) - cx;
    const float dy = (R + cy) * std::cos(phiRadians) - h - cy;
    const Affine2D m = Affine2D::translation({dx, dy}) * Affine2D::rotation(-phi);
    for (; q < last; ++q) {
      for (std::size_t j = 0; j < kQuadVertices; ++j) {
        Vertex v = quads[q].Verts[j];
        const Vec2 p = m.apply({v.x - cx, v.y - cy});
        v.x = cx + p.x;
        v.y = cy + p.y;
        verts[q * kQuadVertices + j] = v;
      }
    }
  }
  if (m_fitToText) {
    // The bent line stays centred, up and down, where the straight line was, so it keeps to its layer.
    const std::size_t bent = quads.size() * kQuadVertices;
    float low = verts.front().y;
    float high = low;
    for (std::size_t i = 0; i < bent; ++i) {
      low = std::min(low, verts[i].y);
      high = std::max(high, verts[i].y);
    }
    const float shift = straightCentreY - (low + high) * 0.5f;
    for (std::size_t i = 0; i < bent; ++i) verts[i].y += shift;
  }
}

void ArcText::takeOwnViews() {
  _rectTrans = NodeRef(&node());
  _text = node().getComponent<TextView>();
  setVerticesDirty();
}

void ArcText::onCreated() { takeOwnViews(); }

void ArcText::onShown() {
  MeshEffect::onShown();
  takeOwnViews();
}

void ArcText::bind(ClassBuilder<ArcText>& b) {
  b.inherit<MeshEffect>();
  // The first three go through their setters, so a value set by name also rebuilds the text; the
  // two references below are written directly.
  b.property("_arcAngle", &ArcText::arcAngle, &ArcText::setArcAngle);
  b.property("_spacing", &ArcText::spacing, &ArcText::setSpacing);
  b.property("fitToText", &ArcText::fitToText, &ArcText::setFitToText);
  b.field("_text", &ArcText::_text);
  b.field("_rectTrans", &ArcText::_rectTrans);
}

}  // namespace letrova
