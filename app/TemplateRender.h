#pragma once

// One editor that renders a template name after name, for `letrova render`: an assembly of the real app with
// scripted devices and the real screens, the template opened once by the canvas builder (a draft folder as the
// editor reopens a draft), and for each name the fields set on the template's text layers as the text popup sets
// them, then the picture captured as the save captures it (or the same canvas as a vector PDF). So a picture of
// render equals the picture the editor saves for the same template and text.
//
// Each TemplateRender is an editor of its own, made and used on one thread; its PNGs are compressed on that thread
// too, so that N editors use N CPUs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/VectorCapture.h"

namespace letrova {

class AppAssembly;
class layerCreator;

enum class RenderFormat { Png, Pdf };

struct TemplateRenderOptions {
  std::filesystem::path screensFolder;
  // A folder holding item_data.xml: a template folder, or a draft folder when draft is true.
  std::filesystem::path templateFolder;
  bool draft = false;
  RenderFormat format = RenderFormat::Png;
  PaperSize paper = PaperSize::Canvas;
};

class TemplateRender {
 public:
  // Makes the editor and opens the template. Throws DocumentError, ScreenError or SceneError naming what failed.
  explicit TemplateRender(const TemplateRenderOptions& options);
  ~TemplateRender();
  TemplateRender(const TemplateRender&) = delete;
  TemplateRender& operator=(const TemplateRender&) = delete;

  // How many text layers the template has (the fields a line can fill).
  std::size_t textLayerCount() const { return m_textLayers.size(); }
  // What the template lacks (a picture or a font its document names) and what the editor warned about while it
  // opened it.
  const std::vector<std::string>& openingWarnings() const { return m_warnings; }

  // The picture (PNG or PDF bytes) for one line: field k becomes the text of the k-th text layer in document order;
  // an empty field, and a layer past the last field, keeps the text it has. title names the PDF.
  std::vector<std::uint8_t> render(const std::vector<std::string>& fields, const std::string& title);

 private:
  layerCreator& editor() const;
  void step();

  TemplateRenderOptions m_options;
  std::unique_ptr<AppAssembly> m_assembly;
  // The text layers' positions among the layer area's children, in document order.
  std::vector<int> m_textLayers;
  // The text each layer shows now (a layer is set again only when its text changes).
  std::vector<std::string> m_texts;
  std::vector<std::string> m_templateTexts;
  std::vector<std::string> m_warnings;
  bool m_collectWarnings = true;
};

// Whether folder is a draft folder (it lies in the drafts folder of a data root, "DRAFTS").
bool isDraftFolder(const std::filesystem::path& folder);

}  // namespace letrova
