#include "creation/DraftStore.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "canvas/CanvasBuilder.h"
#include "canvas/InPlaceRestore.h"
#include "canvas/LayerStateText.h"
#include "canvas/UndoHistory.h"
#include "canvas/objectEdit.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/ValueText.h"
#include "creation/XMLManager.h"
#include "hub/layerCreator.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/formats/Bytes.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/formats/SafePath.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewAssets.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"
#include "text/TemplateFonts.h"

namespace letrova {

static_assert(std::string_view(DraftStore::kFolder) == StorageFolders::kDrafts, "one name for the drafts folder");

namespace fs = std::filesystem;

namespace {

constexpr const char* kDocumentName = "item_data.xml";

// The canvas's state beside the document: a first line naming the format, then one block for the background, one
// for the frame and one for each layer in drawing order, each a header line ("= background", "= frame", "= layer")
// followed by the state text of that node (canvas/LayerStateText.h, the form undo keeps a layer in).
constexpr const char* kStateHeader = "letrova canvas state 1";
constexpr std::string_view kBlockMark = "= ";

struct StateBlock {
  std::string kind;
  std::string text;
};

std::string stateOf(const layerCreator& editor) {
  const ComponentRegistry& registry = editor.scene().registry();
  std::string out;
  // A layer's text runs to a few kilobytes: room for all of them at once rather than copies as the text grows.
  out.reserve(4096 * (2 + (editor.videoArea ? editor.videoArea->childCount() : 0)));
  out += kStateHeader;
  out += '\n';
  // The undo history keeps each node's state text while the node stays as it is: a save after an edit writes again
  // only what changed.
  const UndoHistory* history = editor.findPart<UndoHistory>();
  const auto block = [&](std::string_view kind, const Node& node) {
    out += kBlockMark;
    out += kind;
    out += '\n';
    if (history) {
      history->appendLayerStateText(out, node);
    } else {
      appendOwnLine(out, node);
      out += bodyText(node, registry);
    }
  };
  if (const ImageView* bg = editor.bgParent.get()) block("background", bg->node());
  if (const ImageView* frame = editor.frameImg.get()) block("frame", frame->node());
  if (editor.videoArea) {
    const auto& children = editor.videoArea->children();
    for (std::size_t i = 1; i < children.size(); ++i)
      if (!children[i]->destroyRequested()) block("layer", *children[i]);
  }
  return out;
}

// The blocks of a state file; nothing when the file does not start with the format's first line.
std::optional<std::vector<StateBlock>> readState(std::string_view text) {
  const std::vector<std::string_view> lines = splitLines(text);
  if (lines.empty() || lines[0] != kStateHeader) return std::nullopt;
  std::vector<StateBlock> blocks;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].starts_with(kBlockMark)) {
      blocks.push_back({std::string(lines[i].substr(kBlockMark.size())), {}});
    } else if (!blocks.empty()) {
      blocks.back().text.append(lines[i]).append("\n");
    } else {
      return std::nullopt;
    }
  }
  return blocks;
}

// Sets each node the state file has a block for to that block's state; what the file cannot describe (another
// shape, a file of another version) stays as the document built it, and the log says so.
void restoreState(layerCreator& editor, const fs::path& file, const std::vector<Node*>& layers) {
  const std::optional<std::vector<StateBlock>> blocks = readState(readWholeText(file));
  Log& log = editor.scene().log();
  if (!blocks) {
    log.warn(file.string() + ": not a canvas state file; the draft opens from its document alone");
    return;
  }
  std::vector<std::pair<Node*, const StateBlock*>> targets;
  std::size_t nextLayer = 0;
  for (const StateBlock& block : *blocks) {
    Node* node = nullptr;
    if (block.kind == "background" && editor.bgParent) node = &editor.bgParent->node();
    if (block.kind == "frame" && editor.frameImg) node = &editor.frameImg->node();
    if (block.kind == "layer" && nextLayer < layers.size()) node = layers[nextLayer++];
    if (node) targets.emplace_back(node, &block);
  }
  if (nextLayer != layers.size())
    log.warn(file.string() + ": " + std::to_string(nextLayer) + " layers for the document's " +
             std::to_string(layers.size()));
  const ComponentRegistry& registry = editor.scene().registry();
  for (const auto& [node, block] : targets)
    if (!restoreFromStateText(*node, block->text, registry))
      log.warn(file.string() + ": the " + block->kind + " '" + node->name() +
               "' has other nodes than its saved state; it opens as its document has it");
}

// Gives each distinct picture one safe file name, the document's own where it can.
class PictureNames {
 public:
  explicit PictureNames(DraftStore::Draft& draft) : m_draft(draft) {}

  std::string nameFor(const gfx::TexturePtr& texture, std::string wanted) {
    if (auto it = m_byTexture.find(texture.get()); it != m_byTexture.end()) return it->second;
    if (!isSafeRelativeName(wanted) || wanted.find('/') != std::string::npos || wanted == kDocumentName ||
        wanted.ends_with(TemplateFonts::kPackageSuffix))
      wanted = "picture.png";
    std::string name = wanted;
    for (int n = 2; m_taken.count(name); ++n) {
      const std::size_t dot = wanted.rfind('.');
      name = dot == std::string::npos ? wanted + "_" + std::to_string(n)
                                      : wanted.substr(0, dot) + "_" + std::to_string(n) + wanted.substr(dot);
    }
    m_taken.insert(name);
    m_byTexture[texture.get()] = name;
    m_draft.pictures.emplace_back(name, texture);
    return name;
  }

 private:
  DraftStore::Draft& m_draft;
  std::map<const gfx::Texture*, std::string> m_byTexture;
  std::set<std::string> m_taken;
};

ItemEntry pageLike(const ItemEntry& first) {
  ItemEntry page;
  page.bgImage = first.bgImage;
  page.bgColor = first.bgColor;
  page.frameImg = first.frameImg;
  return page;
}

// The layers the last build added, in the order the builder made them.
std::vector<Node*> layersFrom(const layerCreator& editor, std::size_t firstIndex) {
  std::vector<Node*> out;
  const auto& children = editor.videoArea->children();
  for (std::size_t i = firstIndex; i < children.size(); ++i)
    if (!children[i]->destroyRequested()) out.push_back(children[i]);
  return out;
}

float numberOr(const std::optional<std::string>& text, float fallback) {
  if (!text) return fallback;
  const auto value = parseNumberText(*text);
  return value ? *value : fallback;
}

// An empty folder at path, made with the fewest calls in the usual case (its parent there, no leftover of a save
// cut short): a leftover is removed, a missing parent made. Throws IoError naming the path.
void makeEmptyFolder(const fs::path& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return;
  std::error_code error;
  if (errno == EEXIST) {
    fs::remove_all(path, error);
  } else if (errno == ENOENT) {
    fs::create_directories(path.parent_path(), error);
  }
  if (error || ::mkdir(path.c_str(), 0755) != 0)
    throw IoError("cannot create the folder " + path.string() + ": " +
                  (error ? error.message() : std::string(std::strerror(errno))));
}

// Whether a hard link to source (followed if it is a symbolic link) was made at target; false for an empty source.
bool linked(const fs::path& source, const fs::path& target) {
  return !source.empty() && ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Renames the staged folder to target. With a folder at target already, the two are swapped in one step, so that
// target holds one whole draft at every moment, and the old one, left under the staged name, goes (a save cut short
// before that leaves it for the start-up sweep, which removes staged folders). Where the file system cannot swap,
// the old one is set aside as ".NAME.old" first (the sweep puts such a folder back when its new copy never arrived).
void putInPlace(const fs::path& staged, const fs::path& target) {
  if (::rename(staged.c_str(), target.c_str()) == 0) return;
  std::error_code ignored;
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    fs::remove_all(staged, ignored);
    return;
  }
  const fs::path old = target.parent_path() / ("." + target.filename().string() + ".old");
  fs::remove_all(old);
  fs::rename(target, old);
  fs::rename(staged, target);
  fs::remove_all(old, ignored);
}

}  // namespace

fs::path DraftStore::folderFor(const Scene& scene, const std::string& picture) {
  const std::string stem = fs::path(picture).stem().string();
  return StorageFolders::path(scene, kFolder, stem);
}

bool DraftStore::hasDraft(const Scene& scene, const std::string& picture) {
  std::error_code error;
  return fs::is_regular_file(folderFor(scene, picture) / kDocumentName, error);
}

DraftStore::Draft DraftStore::draftOf(const layerCreator& editor) {
  Draft draft;
  PictureNames names(draft);
  ItemEntry first;
  if (const ImageView* bg = editor.bgParent.get()) {
    if (bg->texture()) {
      first.bgImage = names.nameFor(bg->texture(), XMLManager::pictureName(bg->texture()->name()));
      first.bgColor = "";
    } else {
      first.bgImage = "";
      first.bgColor = colorText(bg->color());
    }
  }
  const ImageView* frame = editor.frameImg.get();
  first.frameImg = frame && frame->texture()
                       ? names.nameFor(frame->texture(), XMLManager::pictureName(frame->texture()->name()))
                       : std::string();
  std::vector<ItemEntry> pages{first};
  std::map<std::string, gfx::FontPtr> fonts;
  if (editor.videoArea) {
    const auto& children = editor.videoArea->children();
    pages.back().textNameDetails.reserve(children.size());
    for (std::size_t i = 1; i < children.size(); ++i) {
      const Node& layer = *children[i];
      if (layer.destroyRequested()) continue;
      const objectEdit* edit = layer.getComponent<objectEdit>();
      if (objectEdit::isTextLayer(layer)) {
        TextDetails record = XMLManager::textRecord(layer);
        if (const gfx::TexturePtr& pattern = edit->maskingImg.front()->texture())
          record.maskImg = names.nameFor(pattern, pattern->name().empty() ? "pattern.png" : pattern->name());
        for (std::string& family : edit->editText.front()->fallbackFamilies()) {
          if (std::find(draft.fallbackFamilies.begin(), draft.fallbackFamilies.end(), family) ==
              draft.fallbackFamilies.end())
            draft.fallbackFamilies.push_back(std::move(family));
        }
        if (const gfx::FontPtr& font = edit->editText.front()->font()) {
          if (isSafeRelativeName(font->name()) && font->name().find('/') == std::string::npos)
            fonts.emplace(font->name(), font);
          else
            record.fontName = "";
        }
        pages.back().textNameDetails.push_back(std::move(record));
      } else {
        // The builder puts a page's stickers below its texts: a sticker above a text starts a new page.
        if (!pages.back().textNameDetails.empty()) pages.push_back(pageLike(first));
        StickersDetails record = XMLManager::stickerRecord(layer);
        const gfx::TexturePtr& picture = edit && edit->rawImg ? edit->rawImg->texture() : nullptr;
        if (picture) record.StickerUrl = names.nameFor(picture, *record.StickerUrl);
        pages.back().stickerDetails.push_back(std::move(record));
      }
    }
  }
  draft.document.list = std::move(pages);
  for (auto& [name, font] : fonts) draft.fonts.emplace_back(name, font);
  return draft;
}

void DraftStore::writeDraft(const layerCreator& editor, const std::string& picture) {
  const Draft draft = draftOf(editor);
  const fs::path folder = folderFor(editor.scene(), picture);
  // The draft is made whole in a hidden folder beside its place and renamed into it. The rename is what makes it
  // whole or absent, so its files are written plainly (no file of its own is renamed or flushed): a save of the
  // draft stays within a few writes of its bytes, and the picture, which the album keeps, is what a save is for.
  const fs::path staging = folder.parent_path() / ("." + folder.filename().string() + ".partial");
  makeEmptyFolder(staging);
  try {
    writeWholeFile(staging / kStateName, asBytes(stateOf(editor)));
    // A picture still as read from a file under the data root (a template's, a cache folder's, a draft's, a crop)
    // is linked rather than encoded again, and so is a font loaded from a file: those files are replaced by rename,
    // never rewritten in place, so the draft keeps the bytes it was made with. Anything else, or a file on another
    // disk, is written, its pixels compressed on the threads this process may use (the save waits for the draft).
    const std::string root = Const::appDataStorePath(editor.scene()) + "/";
    for (const auto& [name, texture] : draft.pictures) {
      const fs::path source = texture->sourceFile();
      const bool underRoot = root.size() > 1 && source.string().starts_with(root);
      if (!linked(underRoot ? source : fs::path(), staging / name))
        writeWholeFile(staging / name, texture->encodePng(0));
    }
    for (const auto& [name, font] : draft.fonts) {
      const fs::path target = staging / (name + TemplateFonts::kPackageSuffix);
      if (!linked(font->path(), target)) writeWholeFile(target, font->bytes());
    }
    if (!draft.fallbackFamilies.empty()) {
      std::string lines;
      for (const std::string& family : draft.fallbackFamilies) lines += family + "\n";
      writeWholeFile(staging / kFallbackFontsName, asBytes(lines));
    }
    writeWholeFile(staging / kDocumentName, asBytes(writeItemDatabaseXml(draft.document)));
    putInPlace(staging, folder);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
}

std::optional<ItemDatabase> DraftStore::openDraft(layerCreator& editor, const std::string& picture) {
  if (!hasDraft(editor.scene(), picture)) return std::nullopt;
  return openDraftFolder(editor, folderFor(editor.scene(), picture));
}

ItemDatabase DraftStore::openDraftFolder(layerCreator& editor, const fs::path& folder) {
  ItemDatabase document = loadItemDatabase(folder / kDocumentName);
  const std::size_t first = editor.videoArea ? editor.videoArea->childCount() : 0;
  // The fallback fonts the draft's letters were drawn from, found again (and loaded before the first layout needs
  // them); one that is no longer installed is named in the log, and its letters take whatever font has them now.
  if (fs::is_regular_file(folder / kFallbackFontsName)) {
    const auto& fallback = ViewAssets::fontFallback();
    const std::string listed = readWholeText(folder / kFallbackFontsName);
    for (std::string_view family : splitLines(listed)) {
      if (!family.empty() && !fallback->findFamily(family))
        editor.scene().log().warn((folder / kFallbackFontsName).string() + ": the font family '" +
                                  std::string(family) + "' is not installed");
    }
  }
  editor.part<CanvasBuilder>().setReadyTamplates(document, folder.string() + "/");
  if (!editor.videoArea) return document;

  // What the builder leaves to the prototype from a folder: the layers' scale, their turn about z, and a text's
  // tilt, which the document takes from the text stack and the builder gives the layer.
  std::vector<Node*> made = layersFrom(editor, first);
  std::size_t next = 0;
  for (const ItemEntry& page : document.list) {
    for (const StickersDetails& s : page.stickerDetails) {
      if (next >= made.size()) break;
      Node& layer = *made[next++];
      const float scale = numberOr(s.scale, 1.0f);
      layer.setLocalScale({scale, scale, scale});
      layer.setLocalEulerAngles({0, 0, numberOr(s.stickerRotateZ, 0.0f)});
    }
    for (const TextDetails& t : page.textNameDetails) {
      if (next >= made.size()) break;
      Node& layer = *made[next++];
      const float scale = numberOr(t.scale, 1.0f);
      layer.setLocalScale({scale, scale, scale});
      const Vec3 tilt = layer.localEulerAngles();
      layer.setLocalEulerAngles({0, 0, numberOr(t.textRotateZ, 0.0f)});
      if (const objectEdit* edit = layer.getComponent<objectEdit>())
        if (edit->verticalLayout) {
          Node& stack = edit->verticalLayout->node();
          stack.setLocalEulerAngles({tilt.x, tilt.y, stack.localEulerAngles().z});
        }
    }
  }
  // A draft of this version holds the rest of each layer's state beside the document; an older one opens as above.
  if (fs::is_regular_file(folder / kStateName)) restoreState(editor, folder / kStateName, made);
  return document;
}

}  // namespace letrova
