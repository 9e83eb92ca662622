#include "gestures/DragNMove.h"

namespace letrova {

void DragNMove::bind(ClassBuilder<DragNMove>& b) { b.inherit<LayerHandles>(); }

}  // namespace letrova
