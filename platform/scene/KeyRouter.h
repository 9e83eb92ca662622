#pragma once

// Hands a key to the key handlers of a scene (KeyHandler.h): the shown components that implement it, from the
// topmost node down (later siblings before earlier ones, children before their parent, as hit testing walks),
// until one takes it. Inactive subtrees are skipped. A handler that throws is logged and counts as not taking it.

#include "platform/scene/Key.h"

namespace letrova {

class Scene;

// True when a handler took the key.
bool routeKey(Scene& scene, const KeyPress& key);

}  // namespace letrova
