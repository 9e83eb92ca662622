/*
 * Holds what the editor's parts share through their controller: its place in the scene's context,
 * its list of editing panels, the layer area's UiRoot, toasts, and the names its fields are
 * registered under. References may be unset, so the methods here check before following them or
 * leave that to the caller.
 */
#include "hub/layerCreator.h"

#include "platform/controls/ColorPicker.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/device/DeviceServices.h"
#include "platform/device/ToastService.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"

namespace letrova {

// The context belongs to the scene, not to a static, so controllers in different scenes do not get
// in each other's way.
layerCreator::EditorContext& layerCreator::context(const Scene& scene) { return scene.context().get<EditorContext>(); }

void layerCreator::onCreated() {
  EditorContext& shared = context(scene());
  // The first controller created in the scene keeps the place; a later one is still set up but
  // does not replace it.
  if (!shared.instance) shared.instance = this;
  // Called after the instance is stored, so that whatever the base class sets up can already find
  // it in the context.
  ComposedComponent::onCreated();
}

std::vector<NodeRef> layerCreator::editingPanels() const {
  // Unset panels are in the list too, so a caller must test each reference before using it, as
  // EditorKeys::closeTopmost does. The text popup and the layer toggle are left out because Escape
  // handles them as levels of their own.
  return {TextEditScreen,         BGPopup,      FramePopup,  StickerPopup,   FontColorPopup,
          FontGradientColorPopup, PatternPopup, FontButtons, ShadowControll, D_Rotation};
}

UiRoot* layerCreator::layerAreaRoot() const {
  // The UiRoot is taken from the parent of videoArea, not from videoArea itself. The result is
  // nullptr when either node is missing or the parent has no UiRoot, so callers must check it.
  if (!videoArea || !videoArea->parent()) return nullptr;
  return videoArea->parent()->getComponent<UiRoot>();
}

void layerCreator::showToast(const std::string& message) {
  // A ToastService registered directly with the scene wins; the one held by DeviceServices is used
  // only when there is none.
  ToastService* toast = scene().services().find<ToastService>();
  if (!toast) {
    if (DeviceServices* device = scene().services().find<DeviceServices>()) toast = device->toast.get();
  }
  if (!toast) {
    // The text goes to the log so that the message is not lost, and the return keeps the null
    // pointer from being used below.
    scene().log().warn("no toast service for the toast: " + message);
    return;
  }
  toast->show(message);
}

void layerCreator::bind(ClassBuilder<layerCreator>& b) {
  // Each string is the name a field is registered under, apart from the C++ member's name, so
  // changing one affects whatever looks the field up by it. Case matters: CaptureObject and
  // captureObject are two separate fields. A new field needs its own entry here to be registered.
  b.field("mainScreenCanvas", &layerCreator::mainScreenCanvas)
      .field("EditingScreen", &layerCreator::EditingScreen)
      .field("CaptureObject", &layerCreator::CaptureObject)
      .field("currentFullScreenObject", &layerCreator::currentFullScreenObject)
      .field("captureObject", &layerCreator::captureObject)
      .field("camera", &layerCreator::camera)
      .field("bgParent", &layerCreator::bgParent)
      .field("frameImg", &layerCreator::frameImg)
      .field("videoArea", &layerCreator::videoArea)
      .field("textElementInScrollerParent", &layerCreator::textElementInScrollerParent)
      .field("TextEditScreen", &layerCreator::TextEditScreen)
      .field("BGPopup", &layerCreator::BGPopup)
      .field("FramePopup", &layerCreator::FramePopup)
      .field("StickerPopup", &layerCreator::StickerPopup)
      .field("FontColorPopup", &layerCreator::FontColorPopup)
      .field("FontGradientColorPopup", &layerCreator::FontGradientColorPopup)
      .field("PatternPopup", &layerCreator::PatternPopup)
      .field("FontButtons", &layerCreator::FontButtons)
      .field("ShadowControll", &layerCreator::ShadowControll)
      .field("D_Rotation", &layerCreator::D_Rotation)
      .field("bottomButtons", &layerCreator::bottomButtons)
      .field("layerToggle", &layerCreator::layerToggle)
      .field("selectedText", &layerCreator::selectedText)
      .field("maskSelectedText", &layerCreator::maskSelectedText)
      .field("shadowMasks", &layerCreator::shadowMasks)
      .field("textPrototype", &layerCreator::textPrototype)
      .field("imgPrototype", &layerCreator::imgPrototype)
      .field("imgElementInScroller", &layerCreator::imgElementInScroller)
      .field("editPopup", &layerCreator::editPopup)
      .field("inputTxt", &layerCreator::inputTxt)
      .field("cropScreen", &layerCreator::cropScreen)
      .field("cropScreenBG", &layerCreator::cropScreenBG)
      .field("imageToZoom", &layerCreator::imageToZoom)
      .field("imageToZoomRect", &layerCreator::imageToZoomRect)
      .field("refrenceImg", &layerCreator::refrenceImg)
      .field("refrenceImgRect", &layerCreator::refrenceImgRect)
      .field("textColorPicker", &layerCreator::textColorPicker)
      .field("shadowPicker", &layerCreator::shadowPicker);
}

}  // namespace letrova
