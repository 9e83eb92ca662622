#include "creation/DraftStore.h"

#include <map>
#include <set>

#include "canvas/CanvasBuilder.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/ValueText.h"
#include "creation/XMLManager.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/formats/SafePath.h"
#include "platform/scene/Node.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "platform/scene/Scene.h"
#include "shell/Const.h"
#include "text/TemplateFonts.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDocumentName = "item_data.xml";

bool isTextLayer(const Node& layer) {
  const objectEdit* edit = layer.getComponent<objectEdit>();
  return edit && !edit->editText.empty();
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

}  // namespace

fs::path DraftStore::folderFor(const Scene& scene, const std::string& picture) {
  const std::string stem = fs::path(picture).stem().string();
  return safeJoin(Const::appDataStorePath(scene) + kFolder, stem);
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
    for (std::size_t i = 1; i < children.size(); ++i) {
      const Node& layer = *children[i];
      if (layer.destroyRequested()) continue;
      const objectEdit* edit = layer.getComponent<objectEdit>();
      if (isTextLayer(layer)) {
        TextDetails record = XMLManager::textRecord(layer);
        if (const gfx::TexturePtr& pattern = edit->maskingImg.front()->texture())
          record.maskImg = names.nameFor(pattern, pattern->name().empty() ? "pattern.png" : pattern->name());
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
  fs::create_directories(folder.parent_path());
  // The draft is made whole in a hidden folder beside its place and renamed into it.
  const fs::path staging = folder.parent_path() / ("." + folder.filename().string() + ".partial");
  fs::remove_all(staging);
  fs::create_directories(staging);
  try {
    for (const auto& [name, texture] : draft.pictures) atomicReplace(staging / name, texture->encodePng());
    for (const auto& [name, font] : draft.fonts)
      atomicReplace(staging / (name + TemplateFonts::kPackageSuffix), font->bytes());
    saveItemDatabase(draft.document, staging / kDocumentName);
    const fs::path old = folder.parent_path() / ("." + folder.filename().string() + ".old");
    fs::remove_all(old);
    if (fs::exists(folder)) fs::rename(folder, old);
    fs::rename(staging, folder);
    fs::remove_all(old);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
}

std::optional<ItemDatabase> DraftStore::openDraft(layerCreator& editor, const std::string& picture) {
  if (!hasDraft(editor.scene(), picture)) return std::nullopt;
  const fs::path folder = folderFor(editor.scene(), picture);
  ItemDatabase document = loadItemDatabase(folder / kDocumentName);
  const std::size_t first = editor.videoArea ? editor.videoArea->childCount() : 0;
  editor.part<CanvasBuilder>().setReadyTamplates(document, folder.string() + "/");
  if (!editor.videoArea) return document;

  // What the builder leaves to the prototype from a folder: the layers' scale, their turn about z, and a text's
  // tilt, which the document takes from the text stack and the builder gives the layer.
  std::vector<Node*> made = layersFrom(editor, first);
  std::size_t next = 0;
  for (const ItemEntry& page : document.list) {
    for (const StickersDetails& s : page.stickerDetails) {
      if (next >= made.size()) return document;
      Node& layer = *made[next++];
      const float scale = numberOr(s.scale, 1.0f);
      layer.setLocalScale({scale, scale, scale});
      layer.setLocalEulerAngles({0, 0, numberOr(s.stickerRotateZ, 0.0f)});
    }
    for (const TextDetails& t : page.textNameDetails) {
      if (next >= made.size()) return document;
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
  return document;
}

}  // namespace letrova
