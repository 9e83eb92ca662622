#pragma once

#include <string_view>

namespace letrova {

class Node;

// Resolves a node path as the screen description and the driver write it: absolute from the scene root
// ("/EditingScreen/CaptureObject/videoArea"; "/" is the root) or relative to from ("Stack/T0", "../sibling",
// "." for from itself). Names are matched exactly; with equal names the first child in order wins; inactive
// nodes are found too. Returns nullptr when a step finds nothing (also ".." above the root, or an empty step
// as in "a//b").
Node* resolveScreenPath(Node& from, std::string_view path);

}  // namespace letrova
