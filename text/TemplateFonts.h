#pragma once
// Fonts of a template, a part of the editor controller: a template folder holds, for each text record, a font
// package named the record's font name + "_andri", whose font is named after the record's font name.

#include <string>

#include "hub/HubPart.h"
#include "platform/gfx/Font.h"
#include "platform/scene/Task.h"

namespace letrova {

class TemplateFonts : public HubPart {
 public:
  // The suffix of a template's font package files.
  static constexpr const char* kPackageSuffix = "_andri";

  // Frame task: loads the font package path + "_andri" (path is the template folder + "/" + the font name) and
  // sets its font, named like the last segment of path, on the selected layer's text views and then on their mask
  // copies. A package that cannot be opened leaves the layer in its font. The canvas builder starts it right after
  // creating and selecting a layer; the font is set in the task's first step, on the layer selected then.
  Task loadLocalFontFile(std::string path);
  // The font of the package path + "_andri", named like the last segment of path. Throws GfxError naming the
  // package when it cannot be read or is not a font.
  static gfx::FontPtr loadPackage(const std::string& path);

  static void bind(PartBuilder<layerCreator, TemplateFonts>& b);
};

}  // namespace letrova
