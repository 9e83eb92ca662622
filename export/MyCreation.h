#pragma once

// The creations tab: every picture of the app's album folder as a list item, the preview of one picture and sharing
// it. The list is filled once, before its first frame, from the album folder (public pictures folder + "/Letrova/");
// later pictures arrive through AddFile, which the save calls when the gallery has stored a picture. The newest is
// always the first item, where the list starts. Items are never removed.
//
// The start-up fill lists the album folder on the worker pool and fills the list in the frame the listing comes
// back, so the first frame does not wait for a folder of thousands. The list keeps the paths; a recycling list view
// (creationsList) makes item nodes only for the rows in view, so an album of thousands costs a screenful of nodes. An item shows its picture's thumbnail from the shared thumbnail
// cache (CreationThumbnails), made or read by the worker pool once the item is shown, never on the UI thread; the
// list keeps the last kKeptThumbnails of them for rows that scroll back. The preview decodes the whole picture when
// it opens and lets it go when the next one opens.
//
// Services it uses from its scene: DeviceServices (storage, share sheet, toast), WorkerPool.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/RecyclingListView.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class CreationThumbnails;
class ImageView;
template <class R>
class WorkerJob;

class MyCreation : public Component, public RecyclingListDelegate {
 public:
  // ---- Set by the screen description ----

  NodeRef emptyBg;              // shown while the list has nothing to show
  NodeRef fillerBg;             // shown once the list has content
  NodeRef createdVideo;         // the item prototype; carries a CreationImageData
  NodeRef createdVideParent;    // the parent of the items in view, in display order (the list's content)
  Ref<RecyclingListView> creationsList;  // makes the items in view under createdVideParent
  NodeRef previewScreen;        // the preview screen
  Ref<ImageView> previewImage;  // the picture on the preview screen
  NodeRef editButton;           // the preview's Edit control, shown when the picture has a draft

  // The path of the picture shown in the preview: the file that sharing attaches. Empty until a preview opens.
  std::string fileSharePath;

  // The text both share operations send: "Get free Letrova App: " followed by the store link.
  static std::string shareText();

  // Fills the list from the folder myPath: every file (no recursion) whose extension contains "jpg", "jpeg" or
  // "png" (case-sensitive) becomes an item, newest first by the file's time stamp (then by name, last first). A
  // folder with files hides
  // emptyBg and shows fillerBg even when none of them is a picture. Nothing is added when the list already has as
  // many items as the folder has files. A folder that is missing or cannot be listed leaves the list as it is.
  void DirCount(const std::string& myPath);
  // Puts the picture at newPath first, where the list starts, and scrolls there (shows fillerBg, hides emptyBg).
  void AddFile(const std::string& newPath);
  // Shows imgTexture on the preview screen and remembers filePath for sharing; Edit shows when it has a draft.
  void openPreview(gfx::TexturePtr imgTexture, const std::string& filePath);
  // The preview's Edit: closes the preview and opens the previewed picture's draft in the editor.
  void editPreviewed();
  // Opens the share sheet with subject "Share", the share text and the previewed picture attached.
  void shareApp();

  // The listed pictures' paths, in list order (items exist only for those in view).
  const std::vector<std::string>& creationPaths() const { return m_paths; }

  // ---- Thumbnails, for the items ----

  // How many thumbnails the list keeps in memory for rows that scroll back into view.
  static constexpr std::size_t kKeptThumbnails = 256;
  // Queues the making or reading of the thumbnail of the picture at path on the scene's WorkerPool.
  WorkerJob<gfx::TexturePtr> requestThumbnail(const std::string& path);
  // A thumbnail kept from an earlier request (a null texture: the picture could not be decoded), or nothing.
  std::optional<gfx::TexturePtr> keptThumbnail(const std::string& path) const;
  void keepThumbnail(const std::string& path, gfx::TexturePtr thumbnail);
  // The thumbnail cache the requests use.
  const CreationThumbnails& thumbnails();

  // ---- RecyclingListDelegate ----

  int GetNumberOfCells(RecyclingListView& scroller) override;
  float GetCellViewSize(RecyclingListView& scroller, int dataIndex) override;
  Node& GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) override;

  static void bind(ClassBuilder<MyCreation>& b);

 protected:
  // Starts the fill from the album folder.
  void beforeFirstFrame() override;

 private:
  // A folder's listing, or why it cannot be listed.
  struct Listing {
    std::size_t files = 0;               // every file (no recursion), pictures or not
    std::vector<std::string> pictures;   // the listed pictures, newest first
    std::string error;
  };
  static Listing listFolder(const std::string& path);
  // DirCount's work on a listing of myPath.
  void fill(const std::string& myPath, Listing listing);
  // Lists the album folder on the worker pool, then fills the list from it.
  Task fillFromAlbum(std::string album);
  RecyclingListView& list();
  void showFilled();

  std::vector<std::string> m_paths;
  std::shared_ptr<const CreationThumbnails> m_thumbnails;
  std::unordered_map<std::string, gfx::TexturePtr> m_kept;
  std::deque<std::string> m_keptOrder;  // oldest first
};

}  // namespace letrova
