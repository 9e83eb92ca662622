#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace letrova {

// The ready-made designs of the home catalog, as data: which background, frame, stickers and texts each one has and
// where they sit. Positions are anchored positions in canvas units from the middle of the 1080 x 1080 canvas, y up,
// as the layers of the editing canvas take them.
class Templates {
 public:
  struct Sticker {
    std::string file;  // a sticker picture ("sticker_crown.png")
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
  };

  enum class Colour {
    Prototype,  // colorStyle 0: the layer keeps its own colours, so a pattern fill stays visible
    Solid,      // colorStyle 1: colours[0]
    Gradient,   // colorStyle 2: four colours and a direction
    PerLetter,  // colorStyle 3: the colours cycle over the characters
  };

  struct Text {
    std::string text;  // plain text; per-letter colour tags are added when the document is made
    std::string font;  // a font package asset name ("Lobster")
    int size = 120;    // the wished font size; made smaller when the text would not fit its box
    Colour colour = Colour::Solid;
    std::vector<std::uint32_t> colours;  // 0xRRGGBB
    std::string direction = "none";      // "Horizontal", "Vertical", "Angle" or "Diagonal" for a gradient
    std::string pattern;                 // a pattern picture, or empty
    double shadow = 0.0;                 // drop-shadow opacity; 0 switches the shadow off
    double x = 0;
    double y = 0;
    double width = 800;
    double height = 240;
  };

  struct Design {
    std::string name;        // the template name: the package is name + ".zip", the thumbnail name + ".png"
    std::string category;    // a home category
    std::string background;  // a background picture, or empty for a plain colour
    std::uint32_t backgroundColour = 0xFFFFFF;
    std::string frame;  // a frame picture, or empty
    std::vector<Sticker> stickers;
    std::vector<Text> texts;
  };

  // The home categories, in catalog order.
  static std::vector<std::string> categories();
  // Every template, in catalog order.
  static std::vector<Design> all();
};

}  // namespace letrova
