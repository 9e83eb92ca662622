#include "catalog/setBgButton.h"

#include <cctype>

#include "canvas/HubPart.h"
#include "canvas/LayerOperations.h"
#include "catalog/CatalogText.h"
#include "platform/controls/Button.h"
#include "platform/controls/Toggle.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ValueText.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "shell/StorageFolders.h"
#include "text/ColorStyles.h"

namespace letrova {

namespace {

std::string upperCase(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

std::string withSlash(std::string_view folder) { return std::string(folder) + "/"; }

}  // namespace

std::string setBgButton::folderFor(const setBgButton& roles) {
  if (roles.isFrame) return withSlash(StorageFolders::kFrameImages);
  if (roles.isBg) return withSlash(StorageFolders::kBgImages);
  if (roles.isSticker) return withSlash(StorageFolders::kStickerImagesContent);
  if (roles.isPatternButton) return withSlash(StorageFolders::kPatternImages);
  if (roles.isTamplateData) return withSlash(StorageFolders::kTamplateImages);
  return {};
}

void setBgButton::setBGImageData(const std::string& imgUrl, const std::string& zipurl) {
  urlPath = imgUrl;
  zipData = zipurl;
  folderLocation = folderFor(*this);
  if (!imgUrl.empty()) requestPicture(imgUrl);
  if (isTamplateData) showTemplateState();
}

void setBgButton::setColors(const std::string& colorcode) {
  seperateColor.clear();
  if (!isSeperateFontColor) return;
  for (std::string_view code : splitList(colorcode)) {
    c = Color::parseHtml(code).value_or(Color::white());
    if (Node* prototype = colorImg.get()) {
      Node& swatch = clone(*prototype, node());
      if (auto* view = swatch.getComponent<ImageView>()) view->setColor(c);
      swatch.setActive(true);
    }
    seperateColor.push_back(c);
  }
}

void setBgButton::setStickerCatImageData(const std::string& btnName, Node& gg1) {
  if (TextView* title = catName.get()) title->setText(upperCase(btnName));
  cat_ScrollerObject = gg1;
}

void setBgButton::onChangeToggleValue() {
  Node* list = cat_ScrollerObject.get();
  Toggle* toggle = theToggle.get();
  if (list && toggle) list->setActive(toggle->isOn());
}

void setBgButton::setImageTexture(gfx::TexturePtr texture, const std::string& fileName) {
  if (fileName != lastPathSegment(urlPath)) return;
  if (ImageView* view = image.get()) {
    view->setTexture(nullptr);
    view->setTexture(std::move(texture));
  }
}

gfx::TexturePtr setBgButton::picture() const {
  ImageView* view = image.get();
  return view ? view->texture() : nullptr;
}

void setBgButton::isTamplateDataClick() {
  if (isTamplateData) tapTemplate();
  LayerOperations* layers = hubPart<LayerOperations>();
  ColorStyles* colours = hubPart<ColorStyles>();
  ImageView* view = image.get();
  if (isBg && layers) {
    if (gfx::TexturePtr texture = picture()) {
      layers->setBG(texture, Color::white());
    } else {
      layers->setBG(nullptr, view ? view->color() : Color::white());
    }
  }
  if (isSticker && layers) layers->setFrameImageFromTexture(picture(), false, 0, 0, 200, 200, 1);
  if (isFrame && layers) layers->setFrameImageFromTexture(picture(), true, 0, 0, 200, 200, 1);
  if (isFontColor && colours && view) colours->changeFontColor(view->color());
  if (isFontGradientColor && colours) colours->changeFontColorGradient(gradientEffect.get(), "", "", "", "", "");
  if (isSeperateFontColor && colours && !seperateColor.empty()) colours->resetSeperateTextColor(seperateColor);
  if (isPatternButton) applyPattern(picture());
}

void setBgButton::beforeFirstFrame() {
  if (!isFontGradientColor) return;
  if (!button) button = node().getComponent<Button>();
  if (Button* control = button.get()) control->clicked.subscribe(*this, [this] { isTamplateDataClick(); });
}

void setBgButton::bind(ClassBuilder<setBgButton>& b) {
  b.field("urlPath", &setBgButton::urlPath)
      .field("zipData", &setBgButton::zipData)
      .field("image", &setBgButton::image)
      .field("folderLocation", &setBgButton::folderLocation)
      .field("isFrame", &setBgButton::isFrame)
      .field("isBg", &setBgButton::isBg)
      .field("isSticker", &setBgButton::isSticker)
      .field("isFontColor", &setBgButton::isFontColor)
      .field("isFontGradientColor", &setBgButton::isFontGradientColor)
      .field("isSeperateFontColor", &setBgButton::isSeperateFontColor)
      .field("isPatternButton", &setBgButton::isPatternButton)
      .field("isTamplateData", &setBgButton::isTamplateData)
      .field("gradientEffect", &setBgButton::gradientEffect)
      .field("seperateColor", &setBgButton::seperateColor)
      .field("c", &setBgButton::c)
      .field("colorImg", &setBgButton::colorImg)
      .field("button", &setBgButton::button)
      .field("downloadPerc", &setBgButton::downloadPerc)
      .field("downloadFiller", &setBgButton::downloadFiller)
      .field("locakedObject", &setBgButton::locakedObject)
      .field("downloadInfoObject", &setBgButton::downloadInfoObject)
      .field("catName", &setBgButton::catName)
      .field("cat_ScrollerObject", &setBgButton::cat_ScrollerObject)
      .field("theToggle", &setBgButton::theToggle);
  b.operation("setBGImageData", &setBgButton::setBGImageData, {"imgUrl", "zipurl"})
      .operation("setColors", &setBgButton::setColors, {"colorcode"})
      .operation("onChangeToggleValue", &setBgButton::onChangeToggleValue)
      .operation("isTamplateDataClick", &setBgButton::isTamplateDataClick);
}

// ---- Pending: the image cache, the pattern fill and the template package come with the content road ----

void setBgButton::requestPicture(const std::string&) {}
void setBgButton::applyPattern(gfx::TexturePtr) {}
void setBgButton::tapTemplate() {}
void setBgButton::showTemplateState() {}
void setBgButton::onDestroyed() {}

}  // namespace letrova
