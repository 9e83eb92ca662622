#pragma once

// The confirmation card: the screen dimmed and, in its middle, a white card with a title, a message and two
// buttons (No, then Yes at the right edge), drawn over the finished frame while a confirmation is open. The app wires
// it to the renderer beside the toast; the window's input asks layout() where the buttons are to answer a click.

#include <functional>
#include <optional>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextGeometry.h"

namespace letrova {

struct DialogCard {
  std::string title;
  std::string message;
  std::string yesLabel;
  std::string noLabel;
  friend bool operator==(const DialogCard&, const DialogCard&) = default;
};

class DialogOverlay {
 public:
  // The card on screen now, or none.
  using CardSource = std::function<std::optional<DialogCard>()>;

  // Where the parts of the card lie on a screen of a size, in screen pixels (origin bottom-left).
  struct Layout {
    Rect card;
    Rect title;
    Rect message;
    Rect yes;
    Rect no;
    float unit = 1.0f;  // screen pixels per unit of the reference canvas
  };
  static Layout layout(Vec2 screen);

  // titleFont and bodyFont name the app's type (ViewAssets::font); an empty name is the default font.
  DialogOverlay(CardSource card, std::string titleFont, std::string bodyFont);

  void draw(gfx::Painter& screen);
  // What draw() would show, as a text: the renderer draws the overlay again when it changes.
  std::string state() const;

 private:
  CardSource m_card;
  std::string m_titleFont;
  std::string m_bodyFont;
  // The last layout of the texts, kept while the card and the screen size stay the same.
  std::optional<DialogCard> m_laidOut;
  Vec2 m_size;
  gfx::TextGeometry m_title, m_message, m_yes, m_no;
};

}  // namespace letrova
