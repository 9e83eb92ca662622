#pragma once

// The Templates tab's empty state, telling what is really going on until the first template rows arrive:
//
// | state        | when                                                              | title / message |
// |--------------|-------------------------------------------------------------------|----------------------------------|
// | checking     | the connectivity probe has not answered                           | kCheckingTitle / kCheckingText |
// | loading      | online, and a download is in flight (or was, kGraceFrames ago)    | kLoadingTitle / kLoadingText |
// | no catalog   | online, nothing downloading, no rows                              | kNoCatalogTitle / kNoCatalogText
// | | offline      | the probe found no connection and no rows came from the cache     | kOfflineTitle / kOfflineText |
// | rows         | the template rows have children                                   | the empty state is hidden |
//
// While the home catalog controller reads the cached catalogs (layerCreator's homeCatalogReader), the state stays
// as it was, so that a start with cached rows never says "offline" or "no templates" for the few frames before
// they come. The grace keeps the loading state between one catalog download and the next, which the chain starts a frame or
// so later; it is a timed wait, so an idle app wakes for its end. It sits on the tab's list node, above the empty
// state it switches (which it may hide).

#include <string_view>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"
#include "platform/views/TextView.h"

namespace letrova {

class TemplatesEmptyState : public Component {
 public:
  enum class State { Checking, Loading, NoCatalog, Offline, Rows };

  static constexpr double kGraceSeconds = 0.5;
  static constexpr std::string_view kCheckingTitle = "Looking for templates";
  static constexpr std::string_view kCheckingText = "Checking the connection\xE2\x80\xA6";
  static constexpr std::string_view kLoadingTitle = "Loading templates";
  static constexpr std::string_view kLoadingText = "The template catalog is on its way";
  static constexpr std::string_view kNoCatalogTitle = "No templates yet";
  static constexpr std::string_view kNoCatalogText = "The template catalog has nothing to show yet";
  static constexpr std::string_view kOfflineTitle = "You are offline";
  static constexpr std::string_view kOfflineText = "Templates appear here\nwhen you are online";

  // The node shown while there are no rows.
  NodeRef emptyState;
  Ref<TextView> title;
  Ref<TextView> message;
  // The rows' parent.
  NodeRef rows;

  // The state as of the last frame.
  State state() const { return m_state; }

  static void bind(ClassBuilder<TemplatesEmptyState>& b);

 protected:
  void onFrame() override;

 private:
  State current();
  void show(State state);
  // Ends the grace after the last download seen (the one counted by generation), unless another began since.
  Task endGrace(int generation);

  State m_state = State::Checking;
  bool m_shownOnce = false;
  // Frames with a download in flight so far; a grace ends only if no download was seen after it began.
  int m_downloadFrames = 0;
  bool m_graceRunning = false;
  bool m_graceOver = true;
};

}  // namespace letrova
