#pragma once

// Alignment and letter styles of the selected text layer, a part of the editor controller: one operation,
// setAlignment, takes the command word of the text tool bar's buttons and applies it to every text view of the
// selected layer, the visible views (selectedText) and their mask copies (maskSelectedText) alike, so that a
// pattern fill keeps the shape of the visible text.
//
//   "Left", "Center", "Right"   alignment middle left, centre, right; any other word centres
//   "Bold", "Incline"           toggle the bold or the italic part of each visible view's style, keeping the other
//                               part; its mask copy takes the same new style
//   "Caps"                      each view's text to upper case, or to lower case when it is upper case already
//   "Underline"                 toggles the underline bar of each view that has one, in the colour of the visible
//                               view
//
// Nothing here is recorded in the creation document, except that upper or lower case changes the text itself.

#include <string>

#include "hub/HubPart.h"

namespace letrova {

class LetterStyles : public HubPart {
 public:
  // Read from each visible view before its bold or italic is toggled; they keep the last view's values.
  bool isBold = false;     // its style was bold
  bool isIncline = false;  // its style was italic
  bool isBoth = false;     // its style was bold and italic

  // Switches the layer panel toggle off, then applies the command word (see the top of this file) to the
  // selected layer; nothing more before a layer was selected.
  void setAlignment(const std::string& alignMent);

  // The style after "Bold" and after "Incline" from an old style (0 normal, 1 bold, 2 italic, 3 both).
  static int afterBold(int style) { return style ^ 1; }
  static int afterIncline(int style) { return style ^ 2; }

  static void bind(PartBuilder<layerCreator, LetterStyles>& b);

 private:
  void toggleStyle(int (*next)(int));
  void toggleUnderlines();
};

}  // namespace letrova
