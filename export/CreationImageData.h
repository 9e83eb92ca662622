#pragma once

// One item of the creations list: the picture of one file, scaled down to the size its image view is shown at, so
// that a long list does not hold every picture at full size. A file that cannot be read or decoded still makes an
// item: it shows brokenMark instead of a picture, and a tap on it says so instead of opening the preview.

#include <string>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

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

  // Remembers the list and the path and shows the picture of the file at filePath (made absolute), decoded scaled
  // down so that neither side is larger than the image view's larger side on the screen. An unreadable or undecodable
  // file shows brokenMark; it is logged, not thrown.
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
};

}  // namespace letrova
