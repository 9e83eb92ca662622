/*
 * Works purely through sibling positions, one move after another, so each position counts in the
 * order the previous move left. A reference that resolves to no node is skipped silently.
 */
#include "gestures/ArtMovingAnim.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

void moveTo(const NodeRef& node, int position) {
  if (Node* n = node.get()) n->setSiblingIndex(position);
}

}  // namespace

void ArtMovingAnim::setAnim(int count) {
  if (count < 0 || count >= static_cast<int>(animNodes.size())) {
    throw SceneError("ArtMovingAnim on '" + node().path() + "': setAnim(" + std::to_string(count) +
                     ") names no item (" + std::to_string(animNodes.size()) + " items)");
  }
  // The item moves before the spacer: with items A, B and spacer S, setAnim(0) turns A B S into B
  // S A, then S B A.
  moveTo(animNodes[static_cast<std::size_t>(count)], 2);
  moveTo(spacer, count);
}

void ArtMovingAnim::resetAnim() {
  if (!animNodes.empty()) moveTo(animNodes[0], 0);
  if (animNodes.size() > 1) moveTo(animNodes[1], 1);
  moveTo(spacer, 2);
}

void ArtMovingAnim::bind(ClassBuilder<ArtMovingAnim>& b) {
  b.field("animNodes", &ArtMovingAnim::animNodes).field("spacer", &ArtMovingAnim::spacer);
  b.operation("setAnim", &ArtMovingAnim::setAnim, {"count"}).operation("resetAnim", &ArtMovingAnim::resetAnim);
}

}  // namespace letrova
