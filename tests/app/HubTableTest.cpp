// The table of the controller's fields and operations with the part and folder that declare each.

#include "app/HubTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace letrova {
namespace {

class HubTableTest : public ::testing::Test {
 protected:
  HubTableTest() {
    ComponentCatalog::registerAll(registry);
    members = hubMembers(registry);
  }

  const HubMember* find(const std::string& kind, const std::string& name) const {
    for (const HubMember& m : members) {
      if (m.kind == kind && m.name == name) return &m;
    }
    return nullptr;
  }

  ComponentRegistry registry;
  std::vector<HubMember> members;
};

TEST_F(HubTableTest, EachMemberNamesThePartAndTheFolderThatDeclareIt) {
  const HubMember expected[] = {
      {"field", "mainScreenCanvas", "layerCreator", "hub"},
      {"field", "selectedText", "layerCreator", "hub"},
      // The hub holds it; the canvas registers it, since its type is the canvas's.
      {"field", "selectedObjectEdit", "LayerSelection", "canvas"},
      {"operation", "resetAndFreeSpace", "ScreenSwitching", "shell"},
      {"operation", "resetBoxLayer", "LayerSelection", "canvas"},
      {"operation", "ReadingJSON", "CatalogReading", "catalog"},
      {"operation", "changeFontColor", "ColorStyles", "text"},
      {"operation", "keepDraft", "Drafts", "creation"},
      {"operation", "capture", "CaptureControl", "export"},
  };
  for (const HubMember& e : expected) {
    SCOPED_TRACE(e.kind + " " + e.name);
    const HubMember* found = find(e.kind, e.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->part, e.part);
    EXPECT_EQ(found->folder, e.folder);
  }
}

// Every member comes from one of the editor's folders, and a part from exactly one of them: a part whose bind
// sat in a folder other than its registration's, or a member bound from the platform, would show here.
TEST_F(HubTableTest, EveryMemberBelongsToAnEditorFolderAndEveryPartToOneFolder) {
  std::istringstream in(LETROVA_LAYERS);
  std::vector<std::string> layers;
  for (std::string word; in >> word;) layers.push_back(word);
  ASSERT_FALSE(members.empty());
  std::map<std::string, std::string> folderOfPart;
  for (const HubMember& m : members) {
    SCOPED_TRACE(m.kind + " " + m.name);
    EXPECT_NE(std::find(layers.begin(), layers.end(), m.folder), layers.end()) << m.folder;
    const auto [it, first] = folderOfPart.emplace(m.part, m.folder);
    EXPECT_EQ(it->second, m.folder) << m.part;
  }
}

TEST_F(HubTableTest, TheTableHasAHeaderAndOneAlignedRowPerMember) {
  const std::string table = hubMemberTable(members);
  std::istringstream lines(table);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), members.size() + 1);
  EXPECT_EQ(rows[0].rfind("kind", 0), 0u);
  // The folder column starts at the same place in every row.
  const std::size_t column = rows[0].find("folder");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].substr(column), members[i - 1].folder) << rows[i];
  }
}

TEST(SourceFolderTest, TheFolderOfAFileAsTheCompilerNamesIt) {
  const struct {
    const char* file;
    const char* folder;
  } cases[] = {
      {"../../canvas/LayerSelection.cpp", "canvas"},
      {"/work/src/hub/layerCreator.cpp", "hub"},
      {"/work/src/platform/scene/Node.h", "platform/scene"},
      {"platform/scene/Node.h", "platform/scene"},
      {"text/ColorStyles.cpp", "text"},
      {"main.cpp", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sourceFolder(c.file), c.folder) << c.file;
}

}  // namespace
}  // namespace letrova
