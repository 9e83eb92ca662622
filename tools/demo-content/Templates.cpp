/*
 * Builds the demo designs from literal values, each one filled by position in the order the
 * structs declare their fields. The two functions share no state and are tied only by the category
 * text: a design belongs to a home category when its string equals one that categories() returns.
 * Nothing here checks that match, or that a picture or font name exists. TemplateBuilder takes one
 * design at a time and makes its document, package files and thumbnail from it.
 */
#include "tools/demo-content/Templates.h"

namespace letrova {

// The spelling must match the second value of the designs in all(), which are grouped in this same
// order, three to a category.
std::vector<std::string> Templates::categories() { return {"Love", "Birthday", "Names", "Nature"}; }

// Builds a new list on each call, so a caller may change its copy freely. The order of the
// push_back calls is the order of the result. A design's name also becomes its package and
// thumbnail file name, so two designs with one name would claim the same files.
std::vector<Templates::Design> Templates::all() {
  using C = Colour;
  // The braces carry no field names, so swapping two neighbours of one type, such as x and y,
  // still compiles. Where a background picture is named the colour after it is 0; an empty picture
  // name is what brings the colour into use. A gradient here lists four colours and a direction,
  // while the other colour styles pass "none".
  std::vector<Design> designs;

  // ---- Love ----
  designs.push_back({"love_sweetheart",
                     "Love",
                     "bg_blush_dots.png",
                     0,
                     "frame_heart_ring.png",
                     {{"sticker_heart_red.png", -270, 250, 170, 170}, {"sticker_hearts_pair.png", 270, -250, 170, 170}},
                     {{"Anna & Tom",
                       "Lobster",
                       160,
                       C::Gradient,
                       {0xFF4D6D, 0xA4133C, 0xFFFFFF, 0xFFFFFF},
                       "Horizontal",
                       "",
                       0.35,
                       0,
                       10,
                       820,
                       260}}});
  // Two texts share this design, and each has its own font, wished size and box. Their order is
  // kept in the document. Emma's shadow of 0.0 switches it off, while Forever has one at half
  // opacity.
  designs.push_back({"love_forever",
                     "Love",
                     "bg_starry_night.png",
                     0,
                     "frame_golden_classic.png",
                     {{"sticker_hearts_pair.png", -250, 230, 150, 150}},
                     {{"Forever", "DancingScript-Bold", 200, C::Solid, {0xFFD86B}, "none", "", 0.5, 0, -10, 760, 260},
                      {"Emma", "Lobster", 120, C::Solid, {0xFFFFFF}, "none", "", 0.0, 0, -230, 600, 160}}});
  // Three colours serve a longer text, so they repeat: B takes 0xD81E5B, e takes 0x7B2CBF, the
  // space takes 0xFF6B6B, and M starts again with 0xD81E5B.
  designs.push_back(
      {"love_be_mine",
       "Love",
       "bg_lavender_hearts.png",
       0,
       "frame_flower_garden.png",
       {{"sticker_love_letter.png", 0, -250, 190, 190}},
       {{"Be Mine", "Lobster", 210, C::PerLetter, {0xD81E5B, 0x7B2CBF, 0xFF6B6B}, "none", "", 0.0, 0, 80, 800, 280}}});

  // ---- Birthday ----
  designs.push_back({"birthday_balloons",
                     "Birthday",
                     "bg_confetti.png",
                     0,
                     "",
                     {{"sticker_balloons.png", -310, 250, 230, 230}, {"sticker_gift_box.png", 320, -300, 190, 190}},
                     {{"Happy Birthday",
                       "DancingScript-Bold",
                       130,
                       C::Gradient,
                       {0xFF6B6B, 0xC77DFF, 0xFFFFFF, 0xFFFFFF},
                       "Vertical",
                       "",
                       0.0,
                       0,
                       120,
                       880,
                       200},
                      {"Mia", "Lobster", 230, C::Solid, {0x4D96FF}, "none", "", 0.3, 0, -110, 600, 280}}});
  // Lily is filled by a picture, so its colour list is empty and its style is Prototype. Changing
  // the style to Solid would also need a first colour in the list, and would no longer keep the
  // pattern's own colours.
  designs.push_back(
      {"birthday_princess",
       "Birthday",
       "bg_candy_stripes.png",
       0,
       "frame_party_bunting.png",
       {{"sticker_crown.png", 0, 210, 220, 220}},
       {{"Princess", "DancingScript-Bold", 160, C::Solid, {0xC9184A}, "none", "", 0.0, 0, 0, 800, 200},
        {"Lily", "Lobster", 250, C::Prototype, {}, "none", "pattern_gold_glitter.png", 0.4, 0, -220, 640, 280}}});
  // As with Lily, the pattern on Leo needs the Prototype style; the second text is an ordinary
  // solid one. The star and the hat mirror each other at x -300 and 300, so moving one calls for
  // moving the other.
  designs.push_back(
      {"birthday_star",
       "Birthday",
       "bg_bokeh_glow.png",
       0,
       "frame_starry_band.png",
       {{"sticker_star_gold.png", -300, 270, 150, 150},
        {"sticker_party_hat.png", 300, 270, 150, 150},
        {"sticker_cake.png", 0, -285, 190, 190}},
       {{"Leo", "Lobster", 280, C::Prototype, {}, "none", "pattern_rainbow_stripes.png", 0.35, 0, 50, 600, 320},
        {"is five!", "DancingScript-Regular", 110, C::Solid, {0xFFFFFF}, "none", "", 0.0, 0, -120, 600, 140}}});

  // ---- Names ----
  designs.push_back({"names_sophia",
                     "Names",
                     "bg_ocean_breeze.png",
                     0,
                     "",
                     {{"sticker_sparkles.png", 300, 240, 160, 160}},
                     {{"Sophia",
                       "Lobster",
                       250,
                       C::Gradient,
                       {0xFFFFFF, 0xFFE29A, 0xA0E7E5, 0xFFFFFF},
                       "Diagonal",
                       "",
                       0.5,
                       0,
                       20,
                       860,
                       320}}});
  // Four colours over six letters: O, l, i and v take one each, then the second i gets 0x2A9D8F
  // again and a gets 0xE76F51.
  designs.push_back({"names_olivia",
                     "Names",
                     "bg_mint_cream.png",
                     0,
                     "frame_lace_scallop.png",
                     {{"sticker_blossom.png", -290, -250, 160, 160}, {"sticker_daisy.png", 300, -260, 140, 140}},
                     {{"Olivia",
                       "DancingScript-Bold",
                       250,
                       C::PerLetter,
                       {0x2A9D8F, 0xE76F51, 0xE9C46A, 0x264653},
                       "none",
                       "",
                       0.0,
                       0,
                       40,
                       860,
                       320}}});
  // The one design without a background picture: the empty name makes 0x1D3557 the plain
  // background.
  designs.push_back({"names_noah",
                     "Names",
                     "",
                     0x1D3557,
                     "frame_instant_photo.png",
                     {{"sticker_icon_plane.png", 0, -150, 150, 150}, {"sticker_sparkles.png", 250, 300, 120, 120}},
                     {{"NOAH",
                       "DejaVuSansMono-Bold",
                       200,
                       C::Gradient,
                       {0xF1FAEE, 0xA8DADC, 0xFFFFFF, 0xFFFFFF},
                       "Angle",
                       "",
                       0.0,
                       0,
                       150,
                       760,
                       240}}});

  // ---- Nature ----
  designs.push_back({"nature_good_morning",
                     "Nature",
                     "bg_green_hills.png",
                     0,
                     "",
                     {{"sticker_sunflower.png", -340, -320, 170, 170}, {"sticker_tulip.png", 340, -300, 150, 170}},
                     {{"Good Morning", "Lobster", 150, C::Solid, {0xFFFFFF}, "none", "", 0.45, 0, 70, 880, 220}}});
  // The empty braces stand for no stickers and have to stay, since the texts are found by their
  // place after them. The canvas reaches from -540 to 540, so the lower text at y -440 is placed
  // 100 units above the bottom edge.
  designs.push_back(
      {"nature_adventure",
       "Nature",
       "bg_snowy_mountains.png",
       0,
       "",
       {},
       {{"Adventure",
         "Lobster",
         170,
         C::Gradient,
         {0xFFFFFF, 0xFFC8DD, 0xFFFFFF, 0xFFFFFF},
         "Vertical",
         "",
         0.4,
         0,
         -330,
         880,
         200},
        {"awaits", "DancingScript-Regular", 90, C::Solid, {0xFFE9F0}, "none", "", 0.0, 0, -440, 500, 110}}});
  // The two texts sit in opposite halves, at y 290 and -300, which leaves the middle of the
  // background picture free.
  designs.push_back(
      {"nature_summer",
       "Nature",
       "bg_seaside_sunset.png",
       0,
       "",
       {},
       {{"Summer", "DancingScript-Bold", 230, C::Solid, {0xFFF3C4}, "none", "", 0.45, 0, 290, 820, 280},
        {"Vibes", "Lobster", 170, C::PerLetter, {0xFFFFFF, 0xFFD6E0, 0xFFE29A}, "none", "", 0.5, 0, -300, 700, 220}}});
  return designs;
}

}  // namespace letrova
