/*
 * Walks the node tree depth first, in reverse sibling order, and stops at the first handler that
 * takes the key.
 */
#include "platform/scene/KeyRouter.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/KeyHandler.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

bool offer(Scene& scene, Node& node, const KeyPress& key) {
  // Checking the node's own flag is enough, as the walk only gets here through active parents.
  if (!node.activeSelf()) return false;
  const std::vector<Node*> children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (offer(scene, **it, key)) return true;
  }
  for (Component* c : node.components()) {
    auto* handler = dynamic_cast<KeyHandler*>(c);
    if (!handler || !c->isShown()) continue;
    // Catching per handler lets the key go on to the next one; exceptions not derived from
    // std::exception still leave routeKey.
    try {
      if (handler->onKeyDown(key)) return true;
    } catch (const std::exception& e) {
      scene.log().error(scene.registry().nameOf(*c) + " on '" + node.path() + "': onKeyDown(" +
                        keyPressName(key) + ") failed: " + e.what());
    }
  }
  return false;
}

}  // namespace

bool routeKey(Scene& scene, const KeyPress& key) { return offer(scene, scene.root(), key); }

}  // namespace letrova
