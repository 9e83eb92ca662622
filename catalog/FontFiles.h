#pragma once
// Fonts from files, a part of the editor controller: the font list's "Add font" item opens the file picker for
// .ttf, .otf and .ttc files, and a font file dropped on the window comes the same way (addFontFile).
//
//   addFontFile(path)   the file must be a font FreeType opens that maps characters to glyphs, at most
//                       Const::kFontBodyLimit bytes; it is copied into kFolder under the data root under its own file
//                       name (an earlier copy of that name is replaced), gets an item in the font list right below
//                       "Add font", and is set on the selected text. A file that is none of that is a toast and
//                       changes nothing.
//   the font list       before the first frame, every font file in kFolder gets its item, so that a font added once
//                       is listed from then on
//
// A font set on a text is kept by drafts like any other (as a font package of the draft folder).

#include <filesystem>
#include <string>

#include "hub/HubPart.h"
#include "platform/gfx/Font.h"
#include "platform/scene/Ref.h"

namespace letrova {

class FontFiles : public HubPart {
 public:
  // Below the data root.
  static constexpr const char* kFolder = "/FONTS/FILES";
  static constexpr const char* kPickerTitle = "Select a font";
  static constexpr const char* kPickerMimeType = "font/*";
  static constexpr const char* kNotAFontMessage = "This file is not a font.";

  // The node of the font list's "Add font" item (set by the screen description); new items go right below it.
  NodeRef addFontItem;

  // Whether a file name ends in .ttf, .otf or .ttc, in any case.
  static bool isFontFileName(const std::string& name);
  // The "Add font" item: opens the picker; the picked file goes to addFontFile.
  void addFontFromFile();
  // Adds the font file at path (see the top); false, after the toast, when it is no font.
  bool addFontFile(const std::string& path);
  // The same as an operation by name (the driver).
  void addFont(const std::string& path) { addFontFile(path); }

  static void bind(PartBuilder<layerCreator, FontFiles>& b);

 protected:
  void beforeFirstFrame() override;

 private:
  // The font list's item for font (made, or the one it has already), placed below "Add font".
  Node* listFont(const gfx::FontPtr& font);
};

}  // namespace letrova
