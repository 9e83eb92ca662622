/*
 * Turns a camera's view into a stored picture. capture() picks the camera, renders the rect with
 * transparency and passes the texture to captureScreenshot(), which encodes it, writes a private
 * file and offers the same bytes to the gallery. The gallery's answer decides the rest: a stored
 * picture gets its draft and list item and the private file goes, a refused one keeps the file and
 * raises AlbumStoreError.
 */
#include "export/zzTransparencyCapture.h"

#include "creation/Drafts.h"

#include <filesystem>
#include <system_error>

#include "hub/HubPart.h"
#include "export/CaptureControl.h"
#include "export/MyCreation.h"
#include "platform/device/DeviceServices.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/AlphaFromBackdrops.h"
#include "platform/render/Camera.h"
#include "platform/render/TransparentCapture.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"

namespace letrova {

namespace fs = std::filesystem;

void zzTransparencyCapture::capture(Scene& scene, const gfx::PixelRect& pRect, const std::string& pFileName,
                                    Camera* lCamera) {
  if (!lCamera) lCamera = Camera::main(scene);
  if (!lCamera) throw SceneError("transparency capture of " + pFileName + ": no camera and no main camera");
  captureScreenshot(scene, pFileName, captureTransparent(*lCamera, pRect));
}

gfx::TexturePtr zzTransparencyCapture::captureView(const gfx::PixelRect& pRect, const Camera& lCamera) {
  return lCamera.readPixels(pRect);
}

// Seen as 0.25 over black and 0.75 over white, a channel gives 1 + 0.25 - 0.75 = 0.5.
float zzTransparencyCapture::getAlpha(float pColorWhenZero, float pColorWhenOne) {
  return 1.0f + pColorWhenZero - pColorWhenOne;
}

// Works on 8-bit channels with both inputs taken as opaque. A grey of 64 over black and 191 over
// white has alpha 255 + 64 - 191 = 128 and colour 64 / 128, about half.
Color zzTransparencyCapture::getColor(Color pColorWhenBlack, Color pColorWhenWhite) {
  const gfx::Rgba8 b = gfx::toRgba8(pColorWhenBlack);
  const gfx::Rgba8 w = gfx::toRgba8(pColorWhenWhite);
  const std::uint8_t black[4] = {b.r, b.g, b.b, 255};
  const std::uint8_t white[4] = {w.r, w.g, w.b, 255};
  std::uint8_t out[4] = {};
  gfx::alphaFromBackdrops(black, white, out);
  return Color::fromBytes(out[0], out[1], out[2], out[3]);
}

void zzTransparencyCapture::captureScreenshot(Scene& scene, const std::string& pFileName,
                                              const gfx::TexturePtr& lScreenshot) {
  // Encoded once: the same bytes are the private copy and what the gallery stores.
  const std::vector<std::uint8_t> png = lScreenshot->encodePng(0);
  // Written before the gallery is asked, so a refusal still leaves a file to keep.
  writeWholeFile(pFileName, png);

  DeviceServices& device = scene.services().require<DeviceServices>();
  bool refused = false;
  device.gallery->saveImageToGallery(
      png, kAlbum, fs::path(pFileName).filename().string(),
      [&scene, &refused, pFileName](bool success, const std::string& storedPath) {
        // Success with an empty path counts as refusal: draft and list item both need the path.
        if (!success || storedPath.empty()) {
          // The private copy is all there is of the picture now: it stays.
          refused = true;
          return;
        }
        {
          // The draft first, so that the new item already knows it can be edited.
          if (Drafts* drafts = hubPart<Drafts>(scene)) drafts->keepDraft(storedPath);
          CaptureControl* control = hubPart<CaptureControl>(scene);
          if (control && control->myCreation) {
            control->myCreation->AddFile(storedPath);
          } else {
            scene.log().info("capture: " + storedPath + " stored, but there is no creations list to show it");
          }
        }
        std::error_code error;
        // The error code overload keeps a failed delete from throwing inside the callback; the
        // file is merely left behind.
        fs::remove(pFileName, error);
      });
  // Without any report from the gallery, refused is still false: the call returns normally and the
  // private file stays.
  if (refused)
    throw AlbumStoreError("the album \"" + std::string(kAlbum) + "\" did not store the picture; it is kept at " +
                          pFileName);
}

}  // namespace letrova
