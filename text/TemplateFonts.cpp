#include "text/TemplateFonts.h"

#include <exception>
#include <filesystem>

#include "platform/gfx/Font.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/views/TextView.h"

namespace letrova {

gfx::FontPtr TemplateFonts::loadPackage(const std::string& path) {
  // The package is the font file; the font takes the name of the record, not of the "_andri" file, and keeps the
  // file's path, so that a draft made from it links the file instead of copying its bytes.
  return gfx::Font::loadFileNamed(path + kPackageSuffix, std::filesystem::path(path).filename().string());
}

Task TemplateFonts::loadLocalFontFile(std::string path) {
  gfx::FontPtr font;
  try {
    font = loadPackage(path);
  } catch (const std::exception& error) {
    hub().scene().log().info("template font: " + std::string(error.what()) + "; the layer keeps its font");
    co_return;
  }
  for (const auto* list : {&hub().selectedText, &hub().maskSelectedText}) {
    for (const Ref<TextView>& view : *list) {
      if (view) view->setFont(font);
    }
  }
  co_await endOfFrame();
}

void TemplateFonts::bind(PartBuilder<layerCreator, TemplateFonts>& b) {
  b.operation("loadLocalFontFile", &TemplateFonts::loadLocalFontFile, {"path"});
}

}  // namespace letrova
