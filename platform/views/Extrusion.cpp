/*
 * Works out how far a text's solid body stretches and whether a deeper body already hides it.
 * Nothing is cached: reach() reads the current world transforms on each call, and covered() puts
 * the same question to the deeper node's extrusions.
 */
#include "platform/views/Extrusion.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace letrova {

void Extrusion::setShade(float shade) {
  shade = std::clamp(shade, 0.0f, 1.0f);
  if (shade == m_shade) return;
  m_shade = shade;
  markDrawingChanged();
}

std::optional<Vec2> Extrusion::reach() const {
  const Node* target = to.get();
  if (!target || target == &node()) return std::nullopt;
  const Vec2 from = node().worldTransform().apply(node().rect().center());
  const Vec2 until = target->worldTransform().apply(target->rect().center());
  const std::optional<Affine2D> toLocal = node().worldTransform().inverse();
  if (!toLocal) return std::nullopt;
  // Mapped back as a vector, because the translation has already cancelled out in the subtraction
  // of the two world centres.
  const Vec2 local = toLocal->applyVector(until - from);
  if (local == Vec2{}) return std::nullopt;
  return local;
}

bool Extrusion::covered() const {
  const Node* deeper = inside.get();
  if (!deeper || deeper == &node() || !deeper->activeInHierarchy()) return false;
  // A deeper node without a reaching body covers nothing.
  for (const Extrusion* e : deeper->getComponents<Extrusion>()) {
    if (e->enabled() && e->reach()) return true;
  }
  return false;
}

void Extrusion::bind(ClassBuilder<Extrusion>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
  b.field("to", &Extrusion::to);
  b.field("inside", &Extrusion::inside);
  b.property("shade", &Extrusion::shade, &Extrusion::setShade);
}

}  // namespace letrova
