#pragma once
// The home template catalog controller: the shared instance, the home list variant shown, the splash screen hidden
// five seconds after creation (whatever the probe and the downloads are doing), and the home catalog itself, built
// once per start from the two cached home catalogs: one row per category holding its first templates, and for
// every category a full-screen list of all of them behind the row's see-more control.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "catalog/HomeCatalogRead.h"
#include "catalog/HomeContentsReader.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class ScrollingData;
class WorkerPool;

class TamplateData : public Component {
 public:
  // The shared home catalog controller of scene: the first one created there, for as long as it lives.
  static TamplateData* _instance(const Scene& scene);

  // How long the splash screen stays, in seconds of app time from creation.
  static constexpr double kSplashSeconds = 5.0;

  // ---- Set by the screen description ----

  NodeRef splashScreen;            // the splash node
  NodeRef androidScroll;           // the home template list this system shows
  NodeRef iosScroll;               // the other variant, kept hidden
  NodeRef myCreationScreen;        // the creations tab control (a toggle with the press event test_Event)
  NodeRef fullScreenObject;        // the full-screen panel that holds the full-screen lists
  NodeRef catParent;               // parent of the home rows
  NodeRef catScrollPrototype;      // one home row: a ScrollingData and a row list
  NodeRef catFullScreenParent;     // parent of the full-screen lists
  NodeRef catScrollFullPrototype;  // one full-screen list: a ScrollingData and a row list

  // ---- Made by setStickerContentData, in catalog order ----

  // The home rows and the full-screen lists made so far: category k's at index k. A category's row and list are
  // made when the home list comes within two of its heights of them (as it is scrolled), so a catalog of
  // thousands of categories opens with the few rows in view; a home list with no scroll view, or with no size,
  // gets every category at once.
  std::vector<NodeRef> tamplateObject;            // the home rows
  std::vector<NodeRef> tamplateFullScreenObject;  // the full-screen lists

  // Hides the splash node. Invoked by name kSplashSeconds after creation.
  void splaceScreenControl();
  // Flips the full-screen panel fullScreenObject between shown and hidden.
  void toSeeMore();
  // Builds the home rows and full-screen lists from the cached home catalogs: a row (shown) and a list (hidden
  // until its see-more) per category of the category file, named and titled by it; then the templates of the
  // contents file placed as HomeContentsReader says. Without the category file nothing is made; without the
  // contents file the rows and lists stay empty; a file that is not JSON counts as missing (and is logged).
  // The files are read on the scene's worker pool (HomeCatalogRead; at once when they are small, or in a scene
  // without one: CatalogFiles::poolFor), the
  // contents file until every row is full; the rows in reach are made on the UI thread when that reading is
  // handed back, a few frames later, so that no frame waits for a catalog as large as a download may be. The rest
  // of the contents catalog is read on the pool after the first frame that shows the rows and fills the
  // full-screen lists when it comes back. A fault in that rest empties the rows and lists again (with the same
  // warning). A later call supersedes a reading still under way (its result is dropped).
  void setStickerContentData();

  static void bind(ClassBuilder<TamplateData>& b);

 protected:
  void onCreated() override;

 private:
  // Reads the home catalogs off the UI thread and makes the rows from them; reading counts the calls, so that a
  // superseded one drops its result.
  Task readCatalogs(HomeCatalogFiles files, int reading);
  // The rest on pool, where the first reading went (nullptr: at once).
  Task readRestOfContents(std::shared_ptr<HomeContentsReader> reader, WorkerPool* pool, int reading);
  // Subscribes, once, to the home list's scrolling, which brings more rows into reach.
  void watchScroll();
  // Takes in the templates of the categories: those of the categories made go to their rows and lists, the others
  // are kept for when they are made.
  void place(HomeTemplatePlaces places);
  // Makes the rows and lists of the categories that the home list is about to show (see tamplateObject).
  void makeCategoriesInReach();
  Task makeCategoriesLater();
  // How many categories the home list needs made for its present scroll position; all of them when it cannot
  // tell.
  std::size_t categoriesInReach() const;
  // Gives target k the addresses k (a row list that already shows its rows reloads them); unchanged ones are left.
  static void give(const std::vector<Ref<ScrollingData>>& targets, std::vector<TemplateAddresses>& addresses);

  // The home catalog of this start: the category names, and per category the templates of its row and of its
  // list while they are not made (emptied as they are made).
  std::vector<std::string> m_categories;
  HomeTemplatePlaces m_waiting;
  std::vector<Ref<ScrollingData>> m_rows;   // the made rows' address lists, by category
  std::vector<Ref<ScrollingData>> m_lists;  // the made lists' address lists, by category
  bool m_watchingScroll = false;
  bool m_makingLater = false;  // a makeCategoriesLater task is waiting
  int m_reading = 0;           // the calls of setStickerContentData so far
};

}  // namespace letrova
