#pragma once

#include <vector>

#include "creation/getDataFromObject.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

// The document writer's page registry: one entry per page, set by the screen description.
class listAllDetails : public Component {
 public:
  std::vector<Ref<getDataFromObject>> newList;

  static void bind(ClassBuilder<listAllDetails>& b);
};

}  // namespace letrova
