/*
 * Gives the document tests one sample page in two forms: the fixture file as it lies on disk and
 * the same content built in memory. Tests write the built document and compare it with the
 * fixture, or change a copy to reach a special case. The two forms are kept in step by hand, so a
 * change to a value here needs the same change in one-page.xml.
 */
#include "tests/document/SampleDocuments.h"

#include "document/ValueText.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace letrova::test {

std::string fixturePath(const std::string& name) {
  // The root comes from a macro set at build time, so the tests find their fixtures from any
  // working directory.
  return std::string(LETROVA_SOURCE_DIR) + "/tests/document/fixtures/" + name;
}

std::string readFixture(const std::string& name) {
  // Binary mode keeps the line ends as stored, which a byte-for-byte comparison needs.
  std::ifstream in(fixturePath(name), std::ios::binary);
  // Without this check a missing file would read as an empty string and look like a writer error.
  if (!in) throw std::runtime_error("missing fixture " + fixturePath(name));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ItemDatabase onePageDocument() {
  StickersDetails sticker;
  sticker.StickerUrl = "s12.png";
  sticker.stickerPosX = numberText(-120.5f);
  // A third has no exact decimal form and is written with seven digits, as 0.3333333.
  sticker.stickerPosY = numberText(1.0f / 3.0f);
  sticker.scale = numberText(1.0f);
  sticker.indexNo = 1;
  sticker.stickerWidth = numberText(150.0f);
  sticker.stickerHeight = numberText(90.0f);

  TextDetails solid;
  solid.maskImg = "";
  solid.fontName = "Lobster";
  solid.isEnableShadow = numberText(1.0f);
  // A solid text carries its colour here with alpha, as FF0000FF. The other three hold a fixed
  // six-digit 000000, present rather than absent.
  solid.shaderColor1 = colorText({1.0f, 0.0f, 0.0f, 1.0f});
  solid.shaderColor2 = "000000";
  solid.shaderColor3 = "000000";
  solid.shaderColor4 = "000000";
  // Small enough for the exponent form, 1E-05. The position 1e7 and the width 123456789 below do
  // the same at the large end, as 1E+07 and 1.234568E+08.
  solid.shadowGap = numberText(1e-5f);
  solid.shadowOpacity = numberText(0.6f);
  // The ampersand must be escaped in the file while the quotes stay as they are.
  solid.text = "Anna & Tom \"forever\"";
  solid.textSize = integerText(120);
  solid.colorStyle = 1;
  solid.direction = "none";
  solid.textHeight = numberText(300.0f);
  solid.textOpacity = numberText(1.0f);
  // Angles are stored at or below zero: 30 becomes -330, and 45 on the next line becomes -315.
  solid.textRotateX = numberText(normalisedAngle(30.0f));
  solid.textRotateY = numberText(normalisedAngle(45.0f));
  solid.textPosX = numberText(0.0f);
  solid.textPosY = numberText(1e7f);
  solid.scale = numberText(1.5f);
  solid.textWidth = numberText(123456789.0f);
  solid.indexNo = 1;

  TextDetails gradient;
  gradient.maskImg = "p7";
  gradient.fontName = "DancingScript";
  gradient.isEnableShadow = numberText(0.0f);
  gradient.shaderColor1 = colorText({1.0f, 1.0f, 1.0f, 1.0f});
  // Scaled by 255 the channels are 255, 153, 51 and 127.5. The last is a tie and goes to the even
  // 128, so the text is FF993380.
  gradient.shaderColor2 = colorText({1.0f, 0.6f, 0.2f, 0.5f});
  gradient.shaderColor3 = colorText({0x13 / 255.0f, 0x88 / 255.0f, 0x08 / 255.0f, 0.0f});
  gradient.shaderColor4 = colorText({0.0f, 0.0f, 1.0f, 1.0f});
  gradient.shadowGap = numberText(-2.5f);
  gradient.shadowOpacity = numberText(0.0f);
  gradient.text = "Gradient";
  gradient.textSize = integerText(96);
  gradient.colorStyle = 2;
  gradient.direction = "Diagonal";
  gradient.textHeight = numberText(210.25f);
  gradient.textOpacity = numberText(0.5f);
  gradient.textRotateX = numberText(normalisedAngle(0.0f));
  gradient.textRotateY = numberText(normalisedAngle(359.5f));
  gradient.textPosX = numberText(-340.0f);
  // Together with the width 9999999 below, this is the edge of plain notation: 0.0001 and 9999999
  // are both written without an exponent.
  gradient.textPosY = numberText(0.0001f);
  gradient.scale = numberText(1.0f);
  gradient.textWidth = numberText(9999999.0f);
  gradient.indexNo = 1;

  // This layer leaves shaderColor4 absent, so the file has no such element, unlike the two layers
  // above. Its text holds colour tags, whose angle brackets must be escaped.
  TextDetails perLetter;
  perLetter.maskImg = "";
  perLetter.fontName = "DejaVuSans";
  perLetter.isEnableShadow = numberText(1.0f);
  perLetter.shaderColor1 = "138808";
  perLetter.shaderColor2 = "FFFFFF";
  perLetter.shaderColor3 = "FF9933";
  perLetter.shadowGap = numberText(0.0f);
  perLetter.shadowOpacity = numberText(1.0f);
  perLetter.text = "<color=#138808>N</color><color=#FFFFFF>a</color>";
  perLetter.textSize = integerText(72);
  perLetter.colorStyle = 3;
  perLetter.direction = "none";
  perLetter.textHeight = numberText(64.0f);
  perLetter.textOpacity = numberText(1.0f);
  perLetter.textRotateX = numberText(normalisedAngle(0.5f));
  perLetter.textRotateY = numberText(normalisedAngle(0.0f));
  perLetter.textPosX = numberText(12.75f);
  perLetter.textPosY = numberText(-0.0625f);
  perLetter.scale = numberText(1.0f);
  perLetter.textWidth = numberText(640.0f);
  perLetter.indexNo = 1;

  ItemEntry page;
  page.bgImage = "bg3.png";
  // Present but empty, so the file gets a self-closing element; leaving it unset would drop the
  // element.
  page.bgColor = "";
  page.frameImg = "frame2.png";
  page.stickerDetails = {sticker};
  page.textNameDetails = {solid, gradient, perLetter};

  ItemDatabase document;
  document.list = {page};
  return document;
}

}  // namespace letrova::test
