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

namespace letrova {

namespace {

namespace fs = std::filesystem;

// Frames run after the screens load (the start-up's first frames) and after the template opens (fonts and pictures
// from the folder are applied by frame tasks that finish in the next frames).
constexpr int kSettleFrames = 3;

// Nobody looks at the editor's screen: a small one keeps each frame's drawing cheap. The picture does not depend on
// it (a capture draws on a screen of its own at the reference canvas's size).
constexpr Vec2 kScreen{108, 192};

bool isTextLayer(const Node& layer) {
  const objectEdit* edit = layer.getComponent<objectEdit>();
  return edit && !edit->editText.empty();
}

std::string textOf(const Node& layer) {
  const objectEdit& edit = *layer.getComponent<objectEdit>();
  return edit.editText.front() ? edit.editText.front()->text() : std::string();
}

}  // namespace

bool isDraftFolder(const fs::path& folder) {
  const fs::path absolute = fs::absolute(folder).lexically_normal();
  const fs::path parent = (absolute.has_filename() ? absolute : absolute.parent_path()).parent_path();
  return parent.filename() == fs::path(DraftStore::kFolder).filename();
}

TemplateRender::TemplateRender(const TemplateRenderOptions& options) : m_options(options) {
  m_assembly = std::make_unique<AppAssembly>(kScreen, AppAssembly::Devices::Scripted,
                                             options.screensFolder / "assets");
  // Nobody reads the editor's log here; what fails is thrown to the caller.
  m_assembly->app().log().setSink([](LogLevel, std::string_view) {});
  m_assembly->loadScreens(options.screensFolder);
  for (int i = 0; i < kSettleFrames; ++i) step();

  layerCreator& hub = editor();
  if (!hub.videoArea) throw SceneError("render: the screens have no layer area");
  const std::size_t first = hub.videoArea->childCount();
  if (hub.mainScreenCanvas) hub.mainScreenCanvas->setActive(false);
  if (options.draft) {
    DraftStore::openDraftFolder(hub, options.templateFolder);
  } else {
    hub.part<CanvasBuilder>().setReadyTamplates(loadItemDatabase(options.templateFolder / "item_data.xml"),
                                                options.templateFolder.string() + "/");
  }
  for (int i = 0; i < kSettleFrames; ++i) step();
  const std::vector<Node*> layers = hub.videoArea->children();
  for (std::size_t i = first; i < layers.size(); ++i) {
    if (!layers[i]->destroyRequested() && isTextLayer(*layers[i])) {
      m_textLayers.push_back(static_cast<int>(i));
      m_texts.push_back(textOf(*layers[i]));
    }
  }
  m_templateTexts = m_texts;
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
