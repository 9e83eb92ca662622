#pragma once

// The toast box: a short text in a dark box near the bottom of the screen, drawn over the finished frame while the
// device services hold a current toast. The app wires it to the renderer:
//
//   ToastOverlay toast([&device] { return device.currentToast(); });
//   renderer.setOverlay([&toast](gfx::Painter& screen) { toast.draw(screen); }, [&toast] { return toast.state(); });

#include <functional>
#include <string>

#include "platform/gfx/Painter.h"
#include "platform/gfx/TextGeometry.h"

namespace letrova {

class ToastOverlay {
 public:
  // The text of the current toast, empty while there is none.
  using TextSource = std::function<std::string()>;

  explicit ToastOverlay(TextSource currentText);

  // Draws the box when the source has a text; the text is laid out in the default font at a size that follows the
  // screen's height and wraps at four fifths of its width.
  void draw(gfx::Painter& screen);
  // What draw() would show (the toast's text): the renderer draws the overlay again when it changes.
  std::string state() const { return m_currentText ? m_currentText() : std::string(); }

 private:
  TextSource m_currentText;
  // The last layout, kept while the text and the screen size stay the same.
  std::string m_text;
  int m_width = 0;
  int m_height = 0;
  gfx::TextGeometry m_geometry;
};

}  // namespace letrova
