/*
 * Builds the table from the declarations the registry keeps for the controller type: each field
 * and operation is paired with its part and with a folder derived from the source path. hubMembers
 * collects the rows and hubMemberTable only formats them, so the rows can be used without the
 * text.
 */
#include "app/HubTable.h"

#include <algorithm>
#include <array>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentType.h"

namespace letrova {

namespace {

// The class name without its namespaces.
std::string shortName(const std::string& qualified) {
  const std::size_t colon = qualified.rfind("::");
  return colon == std::string::npos ? qualified : qualified.substr(colon + 2);
}

HubMember member(const char* kind, const std::string& name, const ComponentType::Declaration& declared,
                 const ComponentType& hub) {
  // An empty part means the controller declared the member itself, so its own type name fills the
  // column.
  return {kind, name, declared.part.empty() ? hub.name() : shortName(declared.part), sourceFolder(declared.file)};
}

}  // namespace

std::string sourceFolder(std::string_view file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view dir = file.substr(0, slash);
  const std::size_t parentSlash = dir.rfind('/');
  const std::string_view folder = parentSlash == std::string_view::npos ? dir : dir.substr(parentSlash + 1);
  // "src/platform/views/A.cpp" has folder "views" below "platform" and gives "platform/views";
  // "src/canvas/B.cpp" gives just "canvas". A file directly in platform/ gives "platform".
  if (parentSlash != std::string_view::npos) {
    const std::string_view above = dir.substr(0, parentSlash);
    const std::size_t aboveSlash = above.rfind('/');
    const std::string_view grand = aboveSlash == std::string_view::npos ? above : above.substr(aboveSlash + 1);
    if (grand == "platform") return "platform/" + std::string(folder);
  }
  return std::string(folder);
}

std::vector<HubMember> hubMembers(const ComponentRegistry& registry) {
  const ComponentType& hub = registry.require("layerCreator");
  std::vector<HubMember> out;
  // The index links a field to its declaration, so both must be read with the same i.
  for (std::size_t i = 0; i < hub.fields().size(); ++i) {
    out.push_back(member("field", hub.fields()[i].name(), hub.fieldDeclaration(i), hub));
  }
  for (std::size_t i = 0; i < hub.operations().size(); ++i) {
    out.push_back(member("operation", hub.operations()[i].name(), hub.operationDeclaration(i), hub));
  }
  return out;
}

std::string hubMemberTable(const std::vector<HubMember>& members) {
  const HubMember header{"kind", "name", "part", "folder"};
  // Starting from the header's lengths and growing with each row keeps every width at least as
  // large as its cell, so the unsigned subtraction in cell cannot wrap. The folder column comes
  // last and needs no padding.
  std::array<std::size_t, 3> width{header.kind.size(), header.name.size(), header.part.size()};
  for (const HubMember& m : members) {
    width[0] = std::max(width[0], m.kind.size());
    width[1] = std::max(width[1], m.name.size());
    width[2] = std::max(width[2], m.part.size());
  }
  const auto row = [&width](const HubMember& m) {
    const auto cell = [](const std::string& text, std::size_t w) {
      return text + std::string(w - text.size() + 2, ' ');
    };
    return cell(m.kind, width[0]) + cell(m.name, width[1]) + cell(m.part, width[2]) + m.folder + "\n";
  };
  std::string out = row(header);
  for (const HubMember& m : members) out += row(m);
  return out;
}

}  // namespace letrova
