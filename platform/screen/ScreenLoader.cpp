/*
 * Turns XML screen text into a tree of scene nodes with components, in two passes under one
 * lifecycle hold. The first pass walks the elements recursively, making nodes, attaching
 * components and setting plain fields at once, while reference and event texts go into a waiting
 * list. The second pass works through that list when every node exists, so a path may point at
 * something described later. Each public load makes its own Build, which owns the parsed sources,
 * the chain of open includes and the list of nodes to remove on failure. Mistakes are thrown as
 * ScreenError with a source name, line and node path, after the nodes made so far have been handed
 * back for destruction.
 */
#include "platform/screen/ScreenLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/formats/TextPosition.h"
#include "platform/formats/XmlReader.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Event.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeProperties.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/ValueText.h"
#include "platform/screen/BindingText.h"
#include "platform/screen/ScreenPath.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

// Kept as string_view so that == against pugixml's const char* names compares the characters, not
// the pointers.
constexpr std::string_view kRootElement = "screen";
constexpr std::string_view kNodeElement = "node";
constexpr std::string_view kIncludeElement = "include";

// One file (or inline text) of the load; kept until the load ends so that every message can name its line.
struct Source {
  std::string name;
  // Where its includes are looked up.
  fs::path folder;
  // The text as parsed (line ends normalised, so that offsets count lines exactly).
  std::string text;
  // Every reference and event field keeps its line, so lines are looked up once per field.
  std::optional<LineStarts> lines;
  pugi::xml_document doc;

  // pugixml gives a negative offset when it has none for an element; that counts as offset 0, so
  // the message names the first line instead of indexing with a huge unsigned number. The line
  // table must already be filled, which parse() does before it reads the XML.
  int lineAt(std::ptrdiff_t offset) const {
    return static_cast<int>(lines->lineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0))));
  }
  int lineOf(const pugi::xml_node& element) const { return lineAt(element.offset_debug()); }
};

// A reference or event field whose text is read once the whole tree exists.
struct PendingField {
  // The pointers here are not owned. They hold for the length of the load: the source sits in a
  // deque that only grows, and the component belongs to a node that is removed, if at all, only
  // after resolving has stopped.
  Component* component;
  const ComponentType* type;
  const FieldInfo* field;
  std::string text;
  const Source* source;
  int line;
};

// Puts the leading slash in front of the node's own path, so messages show the absolute form that
// a reference would be written in: "Panels/BGPopup" becomes "/Panels/BGPopup".
std::string displayPath(const Node& node) { return "/" + node.path(); }

// Joins names for the hints in error messages: "a" and "b" give "a, b", and an empty list gives
// "none" so that the sentence still reads.
std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

std::string fieldNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const FieldInfo& f : type.fields()) names.push_back(f.name());
  return joinNames(names);
}

std::string operationNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const OperationInfo& op : type.operations()) names.push_back(op.name());
  return joinNames(names);
}

// Checks that a fixed argument text converts to the parameter type, so that a bad binding fails at load time
// rather than at the first click.
void checkArgument(std::string_view parameterType, const std::string& text) {
  // The converted values are thrown away; only the exception of a failed conversion matters. A
  // parameter type not listed below passes unchecked, so a new type with a text form that can be
  // wrong needs its own branch here.
  const Argument argument(text);
  if (parameterType == "bool") {
    (void)argument.as<bool>();
  } else if (parameterType == "int") {
    (void)argument.as<int>();
  } else if (parameterType == "float") {
    (void)argument.as<float>();
  } else if (parameterType == "color") {
    (void)argument.as<Color>();
  } else if (parameterType == "color[]") {
    (void)argument.as<std::vector<Color>>();
  }
}

// Turns both "\r\n" and a lone "\r" into one "\n": the six characters a \r \n b \r c become the
// five a \n b \n c. This must happen before parsing, because element offsets are later looked up
// in the same text.
std::string normaliseLineEnds(std::string text) {
  // Most files have none: kept as they are, without a copy.
  if (text.find('\r') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the second half of a "\r\n" pair, which would otherwise count as two lines.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool isBlank(const char* text) { return trimSpaces(text).empty(); }

// One load: the files read so far, the fields waiting for the tree, and the nodes made.
class Build {
 public:
  Build(Scene& scene, const fs::path& screensFolder)
      : m_scene(scene), m_registry(scene.registry()), m_screensFolder(screensFolder) {}

  // Runs the three steps of ScreenLoader.h on the source that firstSource reads.
  std::vector<Node*> run(const std::function<const Source&()>& firstSource, Node& parent) {
    // Set before any node is made, since node() compares against it to decide which nodes a failed
    // load has to remove.
    m_parent = &parent;
    std::vector<Node*> top;
    // Every component made below waits for the end of this hold (step 3).
    const Scene::LifecycleHold hold = m_scene.holdLifecycle();
    try {
      screen(firstSource(), parent, top);
      resolvePending();
    } catch (...) {
      // The hold is declared outside the try block, so it is still in force here: the nodes are
      // marked for destruction before the lifecycle can start for their components.
      discard();
      throw;
    }
    // The hold ends as the function returns, with every reference and event already resolved.
    return top;
  }

  // Reads and parses the file a load starts from; it opens the chain of includes (to catch cycles).
  const Source& fromTopFile(const fs::path& path) {
    // A path the system cannot resolve stays as given; reading it then fails with a message naming it.
    std::error_code problem;
    const fs::path canonical = fs::weakly_canonical(path, problem);
    // Without this entry, a file that includes the starting file again would be caught one round
    // later, after its nodes had been built a second time.
    m_includeStack.push_back(problem ? path : canonical);
    return fromFile(path);
  }

  const Source& fromFile(const fs::path& path) {
    std::string text;
    try {
      text = readWholeText(path);
    } catch (const IoError& error) {
      throw ScreenError(path.string(), 0, "", std::string("cannot read the file (") + error.what() + ")");
    }
    return parse(std::move(text), path.string(), path.parent_path());
  }

  // The text is copied, so the caller's view need not outlive the call. Having no file of its own,
  // it adds nothing to the include chain and looks up its includes from the screens folder.
  const Source& fromText(std::string_view text, const std::string& name) {
    return parse(std::string(text), name, m_screensFolder);
  }

 private:
  const Source& parse(std::string text, const std::string& name, const fs::path& folder) {
    // The source is put in the deque first and filled in place, so the reference returned here,
    // and the pointers that pending fields take from it, stay good when later includes add more
    // sources.
    Source& s = m_sources.emplace_back();
    s.name = name;
    s.folder = folder;
    s.text = normaliseLineEnds(std::move(text));
    // Built from the normalised text, the same text that is parsed below, so that offsets and
    // lines agree.
    s.lines.emplace(s.text);
    try {
      s.doc = XmlReader::parse(s.text, s.name);
    } catch (const XmlError& error) {
      throw ScreenError(s.name, static_cast<int>(error.position().line), "", "XML: " + error.description());
    }
    return s;
  }

  // The path is passed in because the element at fault often has no node yet; callers then give
  // the parent's path. As this never returns, callers can use a pointer right after the check that
  // fails on null.
  [[noreturn]] void fail(const Source& s, const pugi::xml_node& element, const std::string& nodePath,
                         const std::string& problem) const {
    throw ScreenError(s.name, s.lineOf(element), nodePath, problem);
  }

  // Text between elements is a mistake (a value belongs in an attribute).
  void checkNoText(const Source& s, const pugi::xml_node& element, const std::string& nodePath) const {
    // Looks only at direct children; nested elements get their own check when they are visited.
    // Blank text, such as the indentation between elements, is accepted.
    for (const pugi::xml_node& child : element.children()) {
      if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value())) {
        fail(s, element, nodePath,
             "unexpected text '" + std::string(trimSpaces(child.value())) + "' inside <" + element.name() + ">");
      }
    }
  }

  void checkNoDuplicateAttributes(const Source& s, const pugi::xml_node& element, const std::string& nodePath) const {
    // pugixml keeps repeated attributes and a lookup by name finds the first, so a second value
    // would otherwise be dropped silently. The views in the set point into the document, which
    // outlives it.
    std::set<std::string_view> seen;
    for (const pugi::xml_attribute& a : element.attributes()) {
      if (!seen.insert(a.name()).second) {
        fail(s, element, nodePath,
             std::string("attribute '") + a.name() + "' appears twice on <" + element.name() + ">");
      }
    }
  }

  // The root element of a file: <screen> holding nodes and includes.
  void screen(const Source& s, Node& parent, std::vector<Node*>& top) {
    pugi::xml_node root;
    for (const pugi::xml_node& child : s.doc.children()) {
      // Declarations, comments and the like may stand beside the root element; only elements count
      // towards the limit of one.
      if (child.type() != pugi::node_element) continue;
      if (root)
        fail(s, child, "",
             "a screen description has one root element; found a second <" + std::string(child.name()) + ">");
      root = child;
    }
    if (!root) throw ScreenError(s.name, 0, "", "no <screen> root element");
    if (root.name() != kRootElement) {
      fail(s, root, "", "the root element must be <screen>, not <" + std::string(root.name()) + ">");
    }
    if (root.first_attribute()) {
      fail(s, root, "", std::string("<screen> takes no attributes; found '") + root.first_attribute().name() + "'");
    }
    const std::string parentPath = displayPath(parent);
    checkNoText(s, root, parentPath);
    for (const pugi::xml_node& child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() == kNodeElement) {
        top.push_back(&node(s, child, parent, parentPath));
      } else if (child.name() == kIncludeElement) {
        // Passes the same list on, so the nodes of an included file take their place in the result
        // in document order, as if written here.
        include(s, child, parent, top);
      } else {
        fail(s, child, displayPath(parent),
             "<screen> holds <node> and <include> elements, not <" + std::string(child.name()) + ">");
      }
    }
  }

  // <include file="..."/>: the nodes of another file, spliced in at this place under parent.
  void include(const Source& s, const pugi::xml_node& element, Node& parent, std::vector<Node*>& made) {
    const std::string where = displayPath(parent);
    checkNoDuplicateAttributes(s, element, where);
    for (const pugi::xml_attribute& a : element.attributes()) {
      if (std::string_view(a.name()) != "file") {
        fail(s, element, where, std::string("<include> takes only 'file', not '") + a.name() + "'");
      }
    }
    // Any child counts here, text as well as elements.
    if (element.first_child()) fail(s, element, where, "<include> holds nothing");
    const std::string file = element.attribute("file").value();
    if (trimSpaces(file).empty()) fail(s, element, where, "<include> needs a file");
    // A relative file is joined to the including source's folder and tidied: "../common/a.xml"
    // seen from "screens/popups" becomes "screens/common/a.xml". An absolute file replaces the
    // folder entirely, and still has to pass the folder check below.
    const fs::path target = (s.folder / fs::path(file)).lexically_normal();
    std::error_code problem;
    // Resolves links and odd spellings, so the folder and cycle checks compare where the file
    // really is. The file need not exist yet; that is tested further down.
    const fs::path canonicalTarget = fs::weakly_canonical(target, problem);
    if (problem) fail(s, element, where, "include '" + file + "': " + problem.message());
    if (!m_screensFolder.empty()) {
      // Resolved once a load: each step of a path resolved is a read of the file system.
      if (!m_canonicalScreensFolder) m_canonicalScreensFolder = fs::weakly_canonical(m_screensFolder);
      const fs::path& folder = *m_canonicalScreensFolder;
      // The relative path is empty when the two have no common root, and starts with ".." when the
      // target lies above or beside the folder. Comparing the whole first step lets a file whose
      // name merely begins with two dots through. With no screens folder set, this check is
      // skipped.
      const fs::path rel = canonicalTarget.lexically_relative(folder);
      if (rel.empty() || *rel.begin() == "..") {
        fail(s, element, where, "include '" + file + "' lies outside the screens folder " + folder.string());
      }
    }
    // The stack holds only the files being read right now, so including one file twice side by
    // side is fine; only a file met again inside its own chain is a cycle.
    for (const fs::path& open : m_includeStack) {
      if (open == canonicalTarget) fail(s, element, where, "include '" + file + "' includes itself (a cycle)");
    }
    if (!fs::is_regular_file(target, problem)) {
      fail(s, element, where, "include '" + file + "': no such file " + target.string());
    }
    const Source& included = fromFile(target);
    // Pushed only while the file's elements are walked, and popped after them so that a sibling
    // include may name the same file. A throw in between skips the pop, which does no harm because
    // the whole Build ends with the load.
    m_includeStack.push_back(canonicalTarget);
    screen(included, parent, made);
    m_includeStack.pop_back();
  }

  // parentPath is displayPath(parent), handed down rather than walked up to the root again for every node.
  Node& node(const Source& s, const pugi::xml_node& element, Node& parent, const std::string& parentPath) {
    checkNoDuplicateAttributes(s, element, parentPath);
    const pugi::xml_attribute nameAttribute = element.attribute("name");
    const std::string name = nameAttribute.value();
    // The trim only tests for a blank name; the node gets the name exactly as written. A missing
    // attribute reads as empty text in pugixml, so both cases end here.
    if (!nameAttribute || trimSpaces(name).empty()) fail(s, element, parentPath, "<node> needs a name");
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
      fail(s, element, parentPath, "'" + name + "' cannot be a node name (paths use '/', '.' and '..')");
    }
    Node& n = parent.createChild(name);
    // Recorded before attributes and children are read, so that a mistake inside this very node
    // still leaves it on the list for discard(). Deeper nodes are not listed, as they hang below a
    // listed one.
    if (&parent == m_parent) m_made.emplace_back(n);
    // The top path already ends in a slash: "/" and "Panels" give "/Panels", then "/Panels" and
    // "BGPopup" give "/Panels/BGPopup".
    const std::string path = (parentPath == "/" ? parentPath : parentPath + "/") + n.name();
    for (const pugi::xml_attribute& a : element.attributes()) nodeAttribute(s, element, n, path, a);
    checkNoText(s, element, path);
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() == kNodeElement) {
        node(s, child, n, path);
      } else if (child.name() == kIncludeElement) {
        // Nodes included below another node are not direct children of the load's parent, so they
        // are left out of the returned list.
        std::vector<Node*> ignored;
        include(s, child, n, ignored);
      } else {
        // Every other element name is taken as a component type, so a misspelt <node> is reported
        // as an unknown component.
        component(s, child, n, path);
      }
    }
    return n;
  }

  void nodeAttribute(const Source& s, const pugi::xml_node& element, Node& n, const std::string& path,
                     const pugi::xml_attribute& a) {
    const std::string_view key = a.name();
    // Already used by node() to create the node.
    if (key == "name") return;
    const std::vector<std::string_view>& names = nodePropertyNames();
    if (std::find(names.begin(), names.end(), key) == names.end()) {
      std::string known = "name";
      for (std::string_view k : names) known += ", " + std::string(k);
      fail(s, element, path, "unknown node attribute '" + std::string(key) + "' (" + known + ")");
    }
    try {
      setNodeProperty(n, key, a.value());
    } catch (const std::exception& e) {
      // The scene's message names the node and the property again; ours already has the place.
      std::string message = e.what();
      // Strips the prefixes in this order and only at the start of the message: "node 'A/B':
      // property 'x': bad value" becomes "bad value". Changing the order would leave the property
      // part in place when both are present.
      for (const std::string& said : {"node '" + n.path() + "': ", "property '" + std::string(key) + "': "}) {
        if (message.rfind(said, 0) == 0) message.erase(0, said.size());
      }
      fail(s, element, path, "node attribute '" + std::string(key) + "': " + message);
    }
  }

  void component(const Source& s, const pugi::xml_node& element, Node& n, const std::string& path) {
    const std::string typeName = element.name();
    const ComponentType* type = m_registry.find(typeName);
    if (!type) fail(s, element, path, "unknown component '" + typeName + "'");
    checkNoDuplicateAttributes(s, element, path);
    // Checked before the component is created, so misplaced elements are reported against the
    // child's own line.
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() == pugi::node_element) {
        fail(s, child, path,
             "component <" + typeName + "> holds no elements; <" + child.name() + "> belongs in a <node>");
      }
    }
    checkNoText(s, element, path);
    Component& c = n.attachComponent(type->create());
    for (const pugi::xml_attribute& a : element.attributes()) {
      const FieldInfo* f = type->field(a.name());
      if (!f) {
        fail(s, element, path, typeName + " has no field '" + a.name() + "' (its fields: " + fieldNames(*type) + ")");
      }
      // These may name nodes or components that come later in the text, so only the text and its
      // line are kept. Attributes not listed keep whatever the new component started with.
      if (f->isReference() || f->isEvent()) {
        m_pending.push_back({&c, type, f, a.value(), &s, s.lineOf(element)});
        continue;
      }
      try {
        // No node resolver is given, since the tree is unfinished; the registry is passed because
        // some field types, textures and fonts among them, use it to look up a name.
        f->setText(c, a.value(), TextContext{{}, &m_registry});
      } catch (const std::exception& e) {
        fail(s, element, path, typeName + " " + e.what());
      }
    }
  }

  void resolvePending() {
    // Runs in document order and stops at the first mistake. The exceptions caught below know
    // nothing of files, so the place saved with the field is added here.
    for (const PendingField& p : m_pending) {
      Node& from = p.component->node();
      const std::string path = displayPath(from);
      try {
        if (p.field->isEvent()) {
          p.field->setListeners(*p.component, binding(from, p));
        } else {
          TextContext context;
          context.registry = &m_registry;
          // Paths are resolved from the node that carries the field, so "." means that node. A
          // path that finds nothing throws, so the resolver does not return null.
          context.resolveNode = [&from](std::string_view target) -> Node* { return &requireNode(from, target); };
          p.field->setText(*p.component, p.text, context);
        }
      } catch (const std::exception& e) {
        throw ScreenError(p.source->name, p.line, path, p.type->name() + " " + e.what());
      }
    }
  }

  // Reads a binding text into an event, checking each call against the registry.
  EventListeners binding(Node& from, const PendingField& p) const {
    // The caller puts the component type in front, so a message reads like "Button field 'onClick'
    // (event): ...".
    const std::string prefix = "field '" + p.field->name() + "' (event): ";
    EventListeners event;
    for (const BindingCall& call : parseBindingTextOrThrow(prefix, p.text)) {
      Node& target = requireNode(from, call.targetPath);
      const ComponentType* type = m_registry.find(call.component);
      if (!type) throw SceneError(prefix + "unknown component '" + call.component + "' in a binding");
      // A registered type is not enough: the target node must also carry such a component, hence
      // two separate messages.
      Component* component = m_registry.componentOn(target, call.component);
      if (!component) throw SceneError(prefix + "node '" + displayPath(target) + "' has no " + call.component);
      const OperationInfo* op = type->operation(call.operation);
      if (!op) {
        throw SceneError(prefix + "unknown operation '" + call.operation + "' of " + call.component +
                         " (its operations: " + operationNames(*type) + ")");
      }
      // A call without parentheses gets its arguments when the event fires, so there is nothing to
      // count or convert yet. "setActive()" is different: it gives zero arguments, and fails here
      // if the operation takes one.
      if (!call.passEventArguments) {
        if (call.arguments.size() != op->arity()) {
          throw SceneError(prefix + "operation '" + op->signature() + "' takes " + std::to_string(op->arity()) +
                           " argument" + (op->arity() == 1 ? "" : "s") + ", the binding gives " +
                           std::to_string(call.arguments.size()));
        }
        // The count has been matched first, so the same index serves both lists. Messages number
        // arguments from 1.
        for (std::size_t i = 0; i < call.arguments.size(); ++i) {
          try {
            checkArgument(op->parameterTypes()[i], call.arguments[i]);
          } catch (const SceneError& e) {
            throw SceneError(prefix + "operation '" + op->signature() + "' argument " + std::to_string(i + 1) + ": " +
                             e.what());
          }
        }
      }
      // The arguments are stored as text; the conversions above were only a test.
      Listener listener;
      listener.target = component;
      listener.operation = call.operation;
      listener.arguments = call.arguments;
      listener.passEventArguments = call.passEventArguments;
      event.addListener(std::move(listener));
    }
    return event;
  }

  static std::vector<BindingCall> parseBindingTextOrThrow(const std::string& prefix, const std::string& text) {
    try {
      return parseBindingText(text);
    } catch (const SceneError& e) {
      // Adds the field to the parser's message, which is given the text alone.
      throw SceneError(prefix + e.what());
    }
  }

  static Node& requireNode(Node& from, std::string_view path) {
    // Turns "not found" into an error, so callers get a reference and need no null check.
    if (Node* n = resolveScreenPath(from, path)) return *n;
    throw SceneError("no node at '" + std::string(trimSpaces(path)) + "' (seen from '" + displayPath(from) + "')");
  }

  // Removes what a failed load made. The nodes go at the end of the frame like every destroy; their components,
  // still held, are never created (Scene::holdLifecycle).
  void discard() {
    // A reference reads as none if its node has gone in the meantime, and is then skipped.
    // Children that the parent had before the load are not on this list and stay.
    for (const NodeRef& n : m_made) {
      if (n) m_scene.destroy(*n);
    }
  }

  Scene& m_scene;
  const ComponentRegistry& m_registry;
  fs::path m_screensFolder;
  std::optional<fs::path> m_canonicalScreensFolder;
  // Must stay a container that keeps its elements in place as it grows: a vector would break the
  // references held by the walk and the pending fields.
  std::deque<Source> m_sources;
  // The chain of files being read, outermost first, in resolved form where the system could
  // resolve them.
  std::vector<fs::path> m_includeStack;
  std::vector<PendingField> m_pending;
  // The node the load builds under, and every node made directly under it (also by includes).
  Node* m_parent = nullptr;
  std::vector<NodeRef> m_made;
};

}  // namespace

// Keeps a reference to the scene, which must therefore outlive the loader.
ScreenLoader::ScreenLoader(Scene& scene, fs::path screensFolder)
    : m_scene(scene), m_screensFolder(std::move(screensFolder)) {}

std::vector<Node*> ScreenLoader::loadFile(const fs::path& file, Node& parent) {
  const fs::path path = file.is_absolute() || m_screensFolder.empty() ? file : m_screensFolder / file;
  Build build(m_scene, m_screensFolder);
  // The file is read inside run(), so a read or parse error takes the same failure path as a
  // mistake in the tree.
  return build.run([&]() -> const Source& { return build.fromTopFile(path); }, parent);
}

std::vector<Node*> ScreenLoader::loadText(std::string_view xml, Node& parent, std::string sourceName) {
  Build build(m_scene, m_screensFolder);
  return build.run([&]() -> const Source& { return build.fromText(xml, sourceName); }, parent);
}

}  // namespace letrova
