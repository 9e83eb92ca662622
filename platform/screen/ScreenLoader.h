#pragma once

// Builds nodes and components from a screen description (docs/screen-description.md): an XML file of <node>
// elements whose child elements are components (element name = registered component type, attributes =
// registered fields), with references to nodes and components by path, event bindings and includes.
//
// Order of a load (one pass per step, so nothing sees a half-built scene):
//   1. the file and its includes are read and the whole tree of nodes is built, with node attributes and every
//      value field set (strings, numbers, colours, vectors);
//   2. references and event bindings are resolved, so a path may point forward to a node described later;
//   3. the lifecycle starts: every created component gets onCreated (in tree order), then the shown calls of
//      those on active nodes. Callbacks therefore see every field, references included, already set.
// A mistake stops the load with a ScreenError naming the file, the line and the node path; the nodes made so
// far are destroyed (at the end of the frame, like every destroy) and none of their components is created.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/ScreenError.h"

namespace letrova {

class Node;
class Scene;

class ScreenLoader {
 public:
  // A loader for scene. Files and includes given by relative paths are looked up below screensFolder, and an
  // include may not leave that folder. The scene's registry must hold every component type the files use.
  ScreenLoader(Scene& scene, std::filesystem::path screensFolder);

  // Loads a screen description file (relative paths are taken below the screens folder) and builds its nodes
  // as the last children of parent, in file order. Returns the nodes made directly under parent.
  // Throws ScreenError.
  std::vector<Node*> loadFile(const std::filesystem::path& file, Node& parent);

  // The same for a description held in memory (tests write tiny scenes inline). sourceName stands for the file
  // in messages; includes are looked up below the screens folder. Throws ScreenError.
  std::vector<Node*> loadText(std::string_view xml, Node& parent, std::string sourceName = "<inline>");

  const std::filesystem::path& screensFolder() const { return m_screensFolder; }

 private:
  Scene& m_scene;
  std::filesystem::path m_screensFolder;
};

}  // namespace letrova
