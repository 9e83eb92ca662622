#include "app/TemplateRender.h"

#include <algorithm>

#include "app/AppAssembly.h"
#include "canvas/CanvasBuilder.h"
#include "canvas/LayerOperations.h"
#include "canvas/LayerSelection.h"
#include "canvas/UndoHistory.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "document/DocumentReader.h"
#include "creation/DraftStore.h"
#include "export/CaptureControl.h"
#include "platform/controls/InputField.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"
#include "platform/views/TextView.h"
#include "text/TemplateFonts.h"

namespace letrova {

namespace {

namespace fs = std::filesystem;

// Frames run after the screens load (the start-up's first frames) and after the template opens (fonts and pictures
// from the folder are applied by frame tasks that finish in the next frames).
constexpr int kSettleFrames = 3;

// Nobody looks at the editor's screen: a small one keeps each frame's drawing cheap. The picture does not depend on
// it (a capture draws on a screen of its own at the reference canvas's size).
constexpr Vec2 kScreen{108, 192};

std::string textOf(const Node& layer) {
  const objectEdit& edit = *layer.getComponent<objectEdit>();
  return edit.editText.front() ? edit.editText.front()->text() : std::string();
}

// The files the document names that the folder lacks: the editor leaves such a picture out and such a font at the
// default without a word (offline, nothing fetches them), so a batch says so once.
std::vector<std::string> missingFiles(const ItemDatabase& document, const fs::path& folder) {
  std::vector<std::string> missing;
  const auto check = [&](const std::optional<std::string>& name, const char* what, const char* suffix) {
    if (!name || name->empty()) return;
    std::error_code error;
    if (fs::exists(folder / *name, error) || fs::exists(folder / (*name + suffix), error)) return;
    const std::string line = std::string(what) + " " + *name + " is not in the template";
    if (std::find(missing.begin(), missing.end(), line) == missing.end()) missing.push_back(line);
  };
  for (const ItemEntry& page : document.list) {
    check(page.bgImage, "the background picture", "");
    check(page.frameImg, "the frame picture", "");
    for (const StickersDetails& sticker : page.stickerDetails) check(sticker.StickerUrl, "the sticker picture", "");
    for (const TextDetails& text : page.textNameDetails) {
      check(text.maskImg, "the pattern picture", "");
      check(text.fontName, "the font", TemplateFonts::kPackageSuffix);
    }
  }
  return missing;
}

}  // namespace

bool isDraftFolder(const fs::path& folder) {
  const fs::path absolute = fs::absolute(folder).lexically_normal();
  const fs::path parent = (absolute.has_filename() ? absolute : absolute.parent_path()).parent_path();
  return parent.filename() == fs::path(DraftStore::kFolder).filename();
}

TemplateRender::TemplateRender(const TemplateRenderOptions& options) : m_options(options) {
  m_assembly = std::make_unique<AppAssembly>(kScreen, AppAssembly::Devices::Scripted, options.screensFolder / "assets");
  // What the opening of the template warns about (a font or a picture it lacks) is kept for the caller; the rest of
  // the editor's log is nobody's business here, and what fails is thrown.
  m_assembly->app().log().setSink([this](LogLevel level, std::string_view message) {
    if (level != LogLevel::Info && m_collectWarnings) m_warnings.emplace_back(message);
  });
  m_assembly->loadScreens(options.screensFolder);
  for (int i = 0; i < kSettleFrames; ++i) step();

  layerCreator& hub = editor();
  if (!hub.videoArea) throw SceneError("render: the screens have no layer area");
  const std::size_t first = hub.videoArea->childCount();
  if (hub.mainScreenCanvas) hub.mainScreenCanvas->setActive(false);
  const ItemDatabase document = loadItemDatabase(options.templateFolder / "item_data.xml");
  m_warnings = missingFiles(document, options.templateFolder);
  if (options.draft) {
    DraftStore::openDraftFolder(hub, options.templateFolder);
  } else {
    hub.part<CanvasBuilder>().setReadyTamplates(document, options.templateFolder.string() + "/");
  }
  for (int i = 0; i < kSettleFrames; ++i) step();
  const std::vector<Node*> layers = hub.videoArea->children();
  for (std::size_t i = first; i < layers.size(); ++i) {
    if (!layers[i]->destroyRequested() && objectEdit::isTextLayer(*layers[i])) {
      m_textLayers.push_back(static_cast<int>(i));
      m_texts.push_back(textOf(*layers[i]));
    }
  }
  m_templateTexts = m_texts;
  m_collectWarnings = false;
  // As the save does: no layer selected, so no handles in the picture.
  hub.part<CaptureControl>().saveWatermark(true);
  step();
}

TemplateRender::~TemplateRender() = default;

layerCreator& TemplateRender::editor() const {
  layerCreator* hub = layerCreator::_instance(m_assembly->app().scene());
  if (!hub) throw SceneError("render: the screens have no editor controller");
  return *hub;
}

void TemplateRender::step() { m_assembly->app().step(1.0 / 60.0); }

std::vector<std::uint8_t> TemplateRender::render(const std::vector<std::string>& fields, const std::string& title) {
  layerCreator& hub = editor();
  LayerOperations& layers = hub.part<LayerOperations>();
  bool changed = false;
  for (std::size_t k = 0; k < m_textLayers.size(); ++k) {
    const std::string& wanted = k < fields.size() && !fields[k].empty() ? fields[k] : m_templateTexts[k];
    if (wanted == m_texts[k]) continue;
    // As the text popup sets it: the layer selected, the popup opened on it, the text typed, OK.
    hub.part<LayerSelection>().resetBoxLayer(m_textLayers[k], true, true, false);
    layers.editText();
    if (!hub.inputTxt) throw SceneError("render: the text popup has no input field");
    hub.inputTxt->setText(wanted);
    layers.editTextOkBtnClick();
    m_texts[k] = wanted;
    changed = true;
  }
  if (changed) {
    // As the save does: no layer selected, so no handles in the picture.
    hub.part<CaptureControl>().saveWatermark(true);
    // The undo steps of a batch are never undone; without them memory stays flat over any number of names.
    if (auto* history = hub.findPart<UndoHistory>()) history->clearHistory();
    step();
  }
  CaptureControl& capture = hub.part<CaptureControl>();
  if (m_options.format == RenderFormat::Pdf) {
    VectorPage page;
    page.paper = m_options.paper;
    page.title = title;
    return capture.capturePdf(page);
  }
  return capture.capturePicture()->encodePng(1);
}

}  // namespace letrova
