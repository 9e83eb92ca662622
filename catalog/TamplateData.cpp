#include "catalog/TamplateData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>

#include "catalog/CatalogFiles.h"
#include "catalog/HomeCatalogRead.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/ScrollingData.h"
#include "hub/layerCreator.h"
#include "platform/controls/ScrollView.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TaskScheduler.h"
#include "platform/views/TextView.h"
#include "platform/workers/WorkerPool.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace {

// A clone of prototype under parent named and titled name; its ScrollingData, or nullptr when it has none.
ScrollingData* makeList(const NodeRef& prototype, const NodeRef& parent, const std::string& name, bool shown,
                        std::vector<NodeRef>& made) {
  if (!prototype || !parent) return nullptr;
  Node& list = clone(*prototype, *parent);
  list.setName(name);
  list.setActive(shown);
  made.emplace_back(list);
  ScrollingData* data = list.getComponent<ScrollingData>();
  if (data && data->scrollingName) data->scrollingName->setText(name);
  return data;
}

// True when whole begins with every element of part, in order.
bool startsWith(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
  // The size test comes first because std::equal would otherwise read past the end of whole. An
  // empty part is a prefix of anything, so a list that held nothing counts as growing; AppendData
  // then does a full build since it has no rows.
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

}  // namespace

TamplateData* TamplateData::_instance(const Scene& scene) {
  return scene.context().get<SharedInstance<TamplateData>>().instance.get();
}

void TamplateData::onCreated() {
  if (Ref<TamplateData>& shared = scene().context().get<SharedInstance<TamplateData>>().instance; !shared)
    shared = this;
  if (androidScroll) androidScroll->setActive(true);
  if (iosScroll) iosScroll->setActive(false);
  invokeLater(*this, "splaceScreenControl", kSplashSeconds);
}

void TamplateData::splaceScreenControl() {
  if (splashScreen) splashScreen->setActive(false);
}

void TamplateData::toSeeMore() {
  if (Node* panel = fullScreenObject.get()) panel->setActive(!panel->activeSelf());
}

void TamplateData::setStickerContentData() {
  const Scene& here = scene();
  HomeCatalogFiles files{
      CatalogFiles::cachedPath(here, StorageFolders::kTamplateJson, Const::tamplate_cat_json()),
      CatalogFiles::cachedPath(here, StorageFolders::kTamplateDataJson, Const::tamplate_content_json()),
      CatalogFiles::sizeLimit(here), Const::tamplate_catImg_path(), Const::tamplate_content_path()};
  startTask(readCatalogs(std::move(files), ++m_reading), "home catalog: read the catalog files");
}

Task TamplateData::readCatalogs(HomeCatalogFiles files, int reading) {
  WorkerPool* pool = CatalogFiles::poolFor(scene(), {files.categories, files.contents});
  if (pool) layerCreator::context(scene()).homeCatalogReader = node();
  auto work = [files = std::move(files)] { return HomeCatalogRead::read(files); };
  HomeCatalogRead read = co_await onWorkers(pool, std::move(work));
  if (reading != m_reading) co_return;  // a later call reads the files again
  layerCreator::context(scene()).homeCatalogReader = NodeRef();
  scene().log().write(read.logged);
  if (!read.categories) co_return;
  m_categories = std::move(*read.categories);
  m_waiting = {};  // stays empty without a contents file
  m_rows.clear();
  m_lists.clear();
  watchScroll();
  if (read.first) {
    place(std::move(*read.first));
    if (read.rest)
      startTask(readRestOfContents(std::move(read.rest), pool, reading), "home catalog: the rest of the contents");
  }
  makeCategoriesInReach();
}

void TamplateData::watchScroll() {
  ScrollView* view = androidScroll ? androidScroll->getComponent<ScrollView>() : nullptr;
  if (!view || m_watchingScroll) return;
  m_watchingScroll = true;
  view->onValueChanged.subscribe(*this, [this](Vec2) {
    // The view moves during the layout pass, which must not see the tree change: the rows come a frame later,
    // well before they are in view.
    if (m_makingLater || categoriesInReach() <= m_rows.size()) return;
    m_makingLater = true;
    startTask(makeCategoriesLater(), "home catalog: the rows coming into reach");
  });
}

Task TamplateData::readRestOfContents(std::shared_ptr<HomeContentsReader> reader, WorkerPool* pool, int reading) {
  // After the first frame that shows the catalog has been drawn.
  co_await endOfFrame();
  co_await nextFrame();
  auto work = [reader = std::move(reader)]() mutable { return HomeCatalogRead::readRest(std::move(reader)); };
  HomeCatalogRead rest = co_await onWorkers(pool, std::move(work));
  if (reading != m_reading) co_return;
  scene().log().write(rest.logged);
  // A malformed catalog counts as missing, as when it is found at once: its rows and lists are left empty.
  place(std::move(*rest.first));
}

void TamplateData::place(HomeTemplatePlaces places) {
  places.rows.resize(m_categories.size());
  places.lists.resize(m_categories.size());
  give(m_rows, places.rows);
  give(m_lists, places.lists);
  // The made categories' entries are never looked at again.
  m_waiting = std::move(places);
}

std::size_t TamplateData::categoriesInReach() const {
  const std::size_t all = m_categories.size();
  const ScrollView* view = androidScroll ? androidScroll->getComponent<ScrollView>() : nullptr;
  if (!view || !view->content || !catScrollPrototype) return all;
  const float viewHeight = androidScroll->size().y;
  const float rowHeight = catScrollPrototype->size().y;
  if (viewHeight <= 0.0f || rowHeight <= 0.0f) return all;
  // The content moves up as the list scrolls down; rows are counted without their spacing, so there are a few
  // more than the two heights.
  const float reach = std::max(0.0f, view->content->anchoredPosition().y) + 2.0f * viewHeight;
  return std::min(all, static_cast<std::size_t>(std::ceil(reach / rowHeight)) + 1);
}

Task TamplateData::makeCategoriesLater() {
  co_await nextFrame();
  m_makingLater = false;
  makeCategoriesInReach();
}

void TamplateData::makeCategoriesInReach() {
  const std::size_t reach = categoriesInReach();
  for (std::size_t c = m_rows.size(); c < reach; ++c) {
    const std::string& name = m_categories[c];
    ScrollingData* row = makeList(catScrollPrototype, catParent, name, true, tamplateObject);
    ScrollingData* list = makeList(catScrollFullPrototype, catFullScreenParent, name, false, tamplateFullScreenObject);
    if (row && list) row->fullScreenObject = list->node();
    // Given before the row list is built (isDirectLoading builds it before its first frame).
    if (row && c < m_waiting.rows.size()) {
      row->BG_urlPath = std::move(m_waiting.rows[c].thumbnails);
      row->tamplateZipFile = std::move(m_waiting.rows[c].packages);
      m_waiting.rows[c] = {};
    }
    if (list && c < m_waiting.lists.size()) {
      list->BG_urlPath = std::move(m_waiting.lists[c].thumbnails);
      list->tamplateZipFile = std::move(m_waiting.lists[c].packages);
      m_waiting.lists[c] = {};
    }
    m_rows.emplace_back(row);
    m_lists.emplace_back(list);
  }
}

// Consumes addresses: the vectors of each changed target are moved out, so callers must not read
// them afterwards. Surplus entries on either side are ignored.
void TamplateData::give(const std::vector<Ref<ScrollingData>>& targets, std::vector<TemplateAddresses>& addresses) {
  for (std::size_t c = 0; c < targets.size() && c < addresses.size(); ++c) {
    ScrollingData* target = targets[c].get();
    if (!target) continue;
    std::vector<std::string>& thumbnails = addresses[c].thumbnails;
    std::vector<std::string>& packages = addresses[c].packages;
    // Equal addresses cause no reload, so a row already complete after the first pass keeps its
    // buttons and scroll position.
    if (target->BG_urlPath == thumbnails && target->tamplateZipFile == packages) continue;
    // The rest of a catalog comes after what the list holds; anything else makes it anew.
    const bool grows = startsWith(thumbnails, target->BG_urlPath) && startsWith(packages, target->tamplateZipFile);
    // The prefix test has to precede these moves, which overwrite the old contents. From {a, b} to
    // {a, b, c} the list grows and is appended to; from {a, b} to {a, c}, or to nothing, it is
    // rebuilt.
    target->BG_urlPath = std::move(thumbnails);
    target->tamplateZipFile = std::move(packages);
    // A list that already shows its rows shows the new ones.
    auto* rows = target->node().getComponent<MultipleCellTypesDemo>();
    // A row list not built yet needs no call: it reads the addresses stored above when its
    // LoadData first runs.
    if (!rows || !rows->loaded()) continue;
    if (grows) {
      rows->AppendData();
    } else {
      rows->LoadData();
    }
  }
}

void TamplateData::bind(ClassBuilder<TamplateData>& b) {
  b.field("splashScreen", &TamplateData::splashScreen)
      .field("androidScroll", &TamplateData::androidScroll)
      .field("iosScroll", &TamplateData::iosScroll)
      .field("myCreationScreen", &TamplateData::myCreationScreen)
      .field("fullScreenObject", &TamplateData::fullScreenObject)
      .field("catParent", &TamplateData::catParent)
      .field("catScrollPrototype", &TamplateData::catScrollPrototype)
      .field("catFullScreenParent", &TamplateData::catFullScreenParent)
      .field("catScrollFullPrototype", &TamplateData::catScrollFullPrototype)
      .field("tamplateObject", &TamplateData::tamplateObject)
      .field("tamplateFullScreenObject", &TamplateData::tamplateFullScreenObject);
  b.operation("splaceScreenControl", &TamplateData::splaceScreenControl)
      .operation("toSeeMore", &TamplateData::toSeeMore)
      .operation("setStickerContentData", &TamplateData::setStickerContentData);
}

}  // namespace letrova
