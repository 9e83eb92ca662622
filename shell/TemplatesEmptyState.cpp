/*
 * Works out each frame which state the template list is in and updates the heading, text and
 * visibility of the empty state when that changes. current() picks the state and also keeps the
 * grace bookkeeping, show() applies it, and endGrace() runs both again after its wait.
 */
#include "shell/TemplatesEmptyState.h"

#include <string>

#include "hub/HubPart.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "shell/StartUp.h"

namespace letrova {

// The order of the checks is the priority: existing rows win even when offline, and connectivity
// counts only once start-up has a branch.
TemplatesEmptyState::State TemplatesEmptyState::current() {
  if (Node* list = rows.get(); list && list->childCount() > 0) return State::Rows;
  const StartUp* startUp = hubPart<StartUp>(scene());
  const std::string branch = startUp ? startUp->startUpBranch : std::string();
  if (branch.empty()) return State::Checking;
  // The cached rows are on their way (read on a worker): what it said before stays until they come.
  if (layerCreator::context(scene()).homeCatalogReader) return m_state;
  if (!layerCreator::context(scene()).isInternetAvailable) return State::Offline;
  const HttpClient* http = scene().services().find<HttpClient>();
  if (http && http->inFlightCount() > 0) {
    // A grace begun at count 40 finds 43 after three more download frames, so it does not end the
    // loading state.
    ++m_downloadFrames;
    m_graceOver = false;
    return State::Loading;
  }
  // True from the start, so with no download seen yet this answers at once, without a grace.
  if (m_graceOver) return State::NoCatalog;
  if (!m_graceRunning) {
    m_graceRunning = true;
    startTask(endGrace(m_downloadFrames), "TemplatesEmptyState.endGrace");
  }
  return State::Loading;
}

Task TemplatesEmptyState::endGrace(int generation) {
  co_await seconds(kGraceSeconds);
  // Cleared before current() runs below, so that it can start a new wait if this one was outdated.
  m_graceRunning = false;
  // A download seen during the wait starts the grace again when it ends.
  if (generation == m_downloadFrames) m_graceOver = true;
  show(current());
}

void TemplatesEmptyState::show(State state) {
  // m_state starts as Checking, so without m_shownOnce the first Checking would never write its
  // texts.
  if (m_shownOnce && state == m_state) return;
  m_shownOnce = true;
  m_state = state;
  if (Node* empty = emptyState.get()) empty->setActive(state != State::Rows);
  std::string_view heading;
  std::string_view text;
  switch (state) {
    case State::Checking:
      heading = kCheckingTitle;
      text = kCheckingText;
      break;
    case State::Loading:
      heading = kLoadingTitle;
      text = kLoadingText;
      break;
    case State::NoCatalog:
      heading = kNoCatalogTitle;
      text = kNoCatalogText;
      break;
    case State::Offline:
      heading = kOfflineTitle;
      text = kOfflineText;
      break;
    case State::Rows:
      return;
  }
  if (TextView* view = title.get()) view->setText(std::string(heading));
  if (TextView* view = message.get()) view->setText(std::string(text));
}

void TemplatesEmptyState::onFrame() { show(current()); }

void TemplatesEmptyState::bind(ClassBuilder<TemplatesEmptyState>& b) {
  b.field("emptyState", &TemplatesEmptyState::emptyState)
      .field("title", &TemplatesEmptyState::title)
      .field("message", &TemplatesEmptyState::message)
      .field("rows", &TemplatesEmptyState::rows);
}

}  // namespace letrova
