/*
 * Routes a pointer press through press(), so a touch and the named operation fire test_Event by
 * one path.
 */
#include "gestures/ButtonClick.h"

namespace letrova {

void ButtonClick::onPointerDown(const PointerEvent& /*event*/) { press(); }

void ButtonClick::press() { test_Event.fire(); }

void ButtonClick::bind(ClassBuilder<ButtonClick>& b) {
  b.field("test_Event", &ButtonClick::test_Event).operation("press", &ButtonClick::press);
}

}  // namespace letrova
