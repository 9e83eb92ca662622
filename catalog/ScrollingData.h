#pragma once
// The address list of one catalog row or picker: the picture addresses of its items and, for template lists, the
// package address of each. The catalog readers fill it; the row list controller on the same node turns it into
// item buttons. A home template row also knows its full-screen list, which its see-more control opens.

#include <string>
#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class TextView;

class ScrollingData : public Component {
 public:
  // The item picture addresses, in item order; empty at creation.
  std::vector<std::string> BG_urlPath;
  // Template lists only: the package address of item k at index k; empty at creation.
  std::vector<std::string> tamplateZipFile;
  // The list's title.
  Ref<TextView> scrollingName;
  // On a home template row: its full-screen list; none elsewhere.
  NodeRef fullScreenObject;

  // The see-more action of a home row: shows its full-screen list (when it has one), remembers the row as the
  // controller's currentFullScreenObject and flips the home controller's full-screen panel.
  void toSeeMore();

  static void bind(ClassBuilder<ScrollingData>& b);
};

}  // namespace letrova
