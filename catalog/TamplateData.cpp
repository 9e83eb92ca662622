#include "catalog/TamplateData.h"

#include <string>

#include "catalog/CatalogFiles.h"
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

}  // namespace

Ref<TamplateData> TamplateData::_instance;

void TamplateData::onCreated() {
  if (!_instance) _instance = this;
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
  const auto categories =
      CatalogFiles::read(CatalogFiles::cachedPath(StorageFolders::kTamplateJson, Const::tamplate_cat_json()), log);
  if (!categories) return;
  const std::vector<std::string> names = CatalogFiles::texts(*categories, "HOME_CATEGORY", "name");

  std::vector<ScrollingData*> rows;
  std::vector<ScrollingData*> lists;
  for (const std::string& name : names) {
    ScrollingData* row = makeList(catScrollPrototype, catParent, name, true, tamplateObject);
    ScrollingData* list = makeList(catScrollFullPrototype, catFullScreenParent, name, false, tamplateFullScreenObject);
    if (row && list) row->fullScreenObject = list->node();
    rows.push_back(row);
    lists.push_back(list);
  }

  const auto contents = CatalogFiles::read(
      CatalogFiles::cachedPath(StorageFolders::kTamplateDataJson, Const::tamplate_content_json()), log);
  if (!contents) return;
  HomeTemplatePlaces places = CatalogFiles::placeTemplates(names, *contents, Const::tamplate_catImg_path(),
                                                           Const::tamplate_content_path(), log);
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (ScrollingData* row = rows[c]) {
      row->BG_urlPath = std::move(places.rows[c].thumbnails);
      row->tamplateZipFile = std::move(places.rows[c].packages);
    }
    if (ScrollingData* list = lists[c]) {
      list->BG_urlPath = std::move(places.lists[c].thumbnails);
      list->tamplateZipFile = std::move(places.lists[c].packages);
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
