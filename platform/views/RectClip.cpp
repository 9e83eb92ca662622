/*
 * Registers the clip's enabled switch, its one setting, for descriptions.
 */
#include "platform/views/RectClip.h"

namespace letrova {

void RectClip::bind(ClassBuilder<RectClip>& b) { b.property("enabled", &Component::enabled, &Component::setEnabled); }

}  // namespace letrova
