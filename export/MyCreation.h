#pragma once

// The creations tab: every picture of the app's album folder as a list item, the preview of one picture and sharing
// it. The list is filled once, before its first frame, from the album folder (public pictures folder + "/Letrova/");
// later pictures arrive through AddFile, which the save calls when the gallery has stored a picture. The newest is
// always the first item, where the list starts. Items are never removed.
//
// An item keeps a copy of its picture of the size it is shown at (see CreationImageData); the preview decodes the
// whole picture when it opens and lets it go when the next one opens.
//
// Services it uses from its scene: DeviceServices (storage, share sheet, toast).

#include <string>

#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ImageView;

class MyCreation : public Component {
 public:
  // ---- Set by the screen description ----

  NodeRef emptyBg;              // shown while the list has nothing to show
  NodeRef fillerBg;             // shown once the list has content
  NodeRef createdVideo;         // the item prototype; carries a CreationImageData
  NodeRef createdVideParent;    // the parent of the items, in display order
  NodeRef previewScreen;        // the preview screen
  Ref<ImageView> previewImage;  // the picture on the preview screen
  NodeRef editButton;           // the preview's Edit control, shown when the picture has a draft

  // The path of the picture shown in the preview: the file that sharing attaches. Empty until a preview opens.
  std::string fileSharePath;

  // The text both share operations send: "Get free Letrova App: " followed by the store link.
  static std::string shareText();

  // Fills the list from the folder myPath: every file (no recursion) whose extension contains "jpg", "jpeg" or
  // "png" (case-sensitive) becomes an item, newest first by the file's time stamp (then by name, last first). A folder with files hides
  // emptyBg and shows fillerBg even when none of them is a picture. Nothing is added when the list already has as
  // many items as the folder has files. A folder that is missing or cannot be listed leaves the list as it is.
  void DirCount(const std::string& myPath);
  // Puts the picture at newPath first, as the newest item (shows fillerBg, hides emptyBg).
  void AddFile(const std::string& newPath);
  // Shows imgTexture on the preview screen and remembers filePath for sharing; Edit shows when it has a draft.
  void openPreview(gfx::TexturePtr imgTexture, const std::string& filePath);
  // The preview's Edit: closes the preview and opens the previewed picture's draft in the editor.
  void editPreviewed();
  // Opens the share sheet with subject "Share", the share text and the previewed picture attached.
  void shareApp();

  static void bind(ClassBuilder<MyCreation>& b);

 protected:
  // Fills the list from the album folder.
  void beforeFirstFrame() override;

 private:
  // Clones the item prototype as the last child of createdVideParent, named after the file, and loads the picture.
  Node& addItem(const std::string& path);
  void showFilled();
};

}  // namespace letrova
