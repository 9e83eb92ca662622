#pragma once

// One item of the creations list: the thumbnail of one file (at most 128 pixels on the long side, from the shared
// thumbnail cache), so that a long list does not hold every picture at full size. The thumbnail is made or read on
// the worker pool once the item is shown, and appears when the pool hands it back; until then the item shows
// neither picture nor mark. A file that cannot be read or decoded still makes an item: it shows brokenMark instead
// of a picture, and a tap on it says so instead of opening the preview. The list's recycling view reuses an item for
// other files as rows scroll; a thumbnail that arrives for a file the item no longer shows is only kept by the list.

#include <string>

#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/workers/WorkerPool.h"

namespace letrova {

class ImageView;
class MyCreation;
class TextView;

class CreationImageData : public Component {
 public:
  // ---- Set by the screen description (on the item prototype) ----

  Ref<ImageView> image;  // shows the item's picture
  NodeRef brokenMark;    // shown instead of the picture when the file cannot be decoded
  Ref<TextView> label;   // the creation's date, read from the file name (optional)

  // ---- Set by setData ----

  Ref<MyCreation> scrpt;    // the list that owns the item
  std::string newFilePath;  // the path of the item's picture file

  // Remembers the list and the path and asks for the thumbnail of the file at filePath: at once when the list kept
  // it, else from the worker pool when (or as soon as) the item is shown. An unreadable or undecodable file shows
  // brokenMark; it is logged, not thrown.
  void setData(const std::string& filePath, MyCreation& scrript);
  // A tap on the item: decodes the whole picture and opens it in the owning list's preview. A picture that cannot
  // be decoded (any more) opens nothing; a toast says so.
  void checkImage();
  // Whether the item shows a picture (false: the broken mark).
  bool hasPicture() const;

  // The label text for a file name "Letrova_yyyy_MM_dd_HH_mm_ss_fff[_n].png": "5 Mar 2024, 14:07"; for any other
  // name, the name without its extension.
  static std::string dateLabel(const std::string& fileName);

  static void bind(ClassBuilder<CreationImageData>& b);

 protected:
  void onShown() override;

 private:
  // Waits for the thumbnail of path from the worker pool and shows it, unless the item shows another file by then.
  Task loadThumbnail(std::string path);
  void show(const gfx::TexturePtr& thumbnail);

  bool m_pending = false;  // the thumbnail is asked for when the item is next shown
  std::string m_loading;   // the path whose thumbnail is being made
  WorkerJob<gfx::TexturePtr> m_job;  // its job, cancelled when the item is given another file first
  TaskHandle m_task;
};

}  // namespace letrova
