#include "catalog/TamplateData.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "catalog/CatalogFiles.h"
#include "catalog/MultipleCellTypesDemo.h"
#include "catalog/ScrollingData.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TaskScheduler.h"
#include "platform/views/TextView.h"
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
  Log& log = scene().log();
  const auto categories = CatalogFiles::read(
      CatalogFiles::cachedPath(scene(), StorageFolders::kTamplateJson, Const::tamplate_cat_json()), log);
  if (!categories) return;
  const std::vector<std::string> names = CatalogFiles::texts(*categories, "HOME_CATEGORY", "name");

  std::vector<Ref<ScrollingData>> rows;
  std::vector<Ref<ScrollingData>> lists;
  for (const std::string& name : names) {
    ScrollingData* row = makeList(catScrollPrototype, catParent, name, true, tamplateObject);
    ScrollingData* list = makeList(catScrollFullPrototype, catFullScreenParent, name, false, tamplateFullScreenObject);
    if (row && list) row->fullScreenObject = list->node();
    rows.emplace_back(row);
    lists.emplace_back(list);
  }

  const std::filesystem::path file =
      CatalogFiles::cachedPath(scene(), StorageFolders::kTamplateDataJson, Const::tamplate_content_json());
  auto contents = CatalogFiles::readText(file, log);
  if (!contents) return;
  HomeContentsReader reader(names, std::move(*contents), file.string(), Const::tamplate_catImg_path(),
                            Const::tamplate_content_path());
  HomeTemplatePlaces places;
  try {
    places = reader.readFirst(log);
  } catch (const std::exception& error) {
    CatalogFiles::logSkipped(log, error);
    return;
  }
  give(rows, places.rows);
  give(lists, places.lists);
  if (!places.whole) {
    startTask(readRestOfContents(std::move(reader), std::move(rows), std::move(lists)),
              "home catalog: the rest of the contents");
  }
}

Task TamplateData::readRestOfContents(HomeContentsReader reader, std::vector<Ref<ScrollingData>> rows,
                                      std::vector<Ref<ScrollingData>> lists) {
  // After the first frame that shows the catalog has been drawn.
  co_await endOfFrame();
  co_await nextFrame();
  Log& log = scene().log();
  HomeTemplatePlaces places;
  try {
    places = reader.readAll(log);
  } catch (const std::exception& error) {
    // A malformed catalog counts as missing, as when it is found at once: its rows and lists are left empty.
    CatalogFiles::logSkipped(log, error);
    places.rows.resize(rows.size());
    places.lists.resize(lists.size());
  }
  give(rows, places.rows);
  give(lists, places.lists);
}

void TamplateData::give(const std::vector<Ref<ScrollingData>>& targets, std::vector<TemplateAddresses>& addresses) {
  for (std::size_t c = 0; c < targets.size() && c < addresses.size(); ++c) {
    ScrollingData* target = targets[c].get();
    if (!target) continue;
    std::vector<std::string>& thumbnails = addresses[c].thumbnails;
    std::vector<std::string>& packages = addresses[c].packages;
    if (target->BG_urlPath == thumbnails && target->tamplateZipFile == packages) continue;
    // The rest of a catalog comes after what the list holds; anything else makes it anew.
    const bool grows = startsWith(thumbnails, target->BG_urlPath) && startsWith(packages, target->tamplateZipFile);
    target->BG_urlPath = std::move(thumbnails);
    target->tamplateZipFile = std::move(packages);
    // A list that already shows its rows shows the new ones.
    auto* rows = target->node().getComponent<MultipleCellTypesDemo>();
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
