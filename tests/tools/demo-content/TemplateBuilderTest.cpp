/*
 * Feeds small in-memory designs to TemplateBuilder and checks what comes back, first as an
 * ItemDatabase and then as a list of package files. The fixture supplies fonts, art and the
 * builder. Each test fills Templates::Text values through the helpers and changes single fields
 * before converting. The last test also reads the packaged XML back, so the in-memory and the
 * written document are held to the same content.
 */
#include "tools/demo-content/TemplateBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "document/DocumentReader.h"
#include "document/ValueText.h"

namespace letrova {
namespace {

class TemplateBuilderTest : public ::testing::Test {
 protected:
  static Templates::Text text(std::string string, Templates::Colour colour, std::vector<std::uint32_t> colours) {
    Templates::Text t;
    t.text = std::move(string);
    t.font = "Lobster";
    t.colour = colour;
    t.colours = std::move(colours);
    return t;
  }

  Templates::Design design(std::vector<Templates::Text> texts) const {
    Templates::Design d;
    d.name = "test_design";
    d.category = "Test";
    d.backgroundColour = 0x336699;
    d.texts = std::move(texts);
    return d;
  }

  // Members are built in declaration order, and each later one takes the earlier ones in its
  // constructor, so the fonts must come first and the builder last.
  DemoFonts m_fonts;
  ArtLibrary m_art{m_fonts, 1};
  TemplateBuilder m_builder{m_fonts, m_art};
};

TEST_F(TemplateBuilderTest, PerLetterTextTagsEveryCharacterInTurn) {
  EXPECT_EQ(TemplateBuilder::perLetterText("Ab", {0xFF0000, 0xFFFFFF}),
            "<color=#FF0000FF>A</color><color=#FFFFFFFF>b</color>");
  // A space takes a turn in the colour cycle as well: it is character 1 and gets the second
  // colour, so "b", character 2, is back at the first.
  EXPECT_EQ(TemplateBuilder::perLetterText("a b", {0x138808, 0xFF9933}),
            "<color=#138808FF>a</color><color=#FF9933FF> </color><color=#138808FF>b</color>");
  // An empty list gives the cycle nothing to choose from, so it must be refused rather than yield
  // untagged text.
  EXPECT_THROW(TemplateBuilder::perLetterText("a", {}), std::invalid_argument);
}

TEST_F(TemplateBuilderTest, ColourStylesGiveTheFieldsTheCanvasBuilderReads) {
  Templates::Text gradient = text("Mia", Templates::Colour::Gradient, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  gradient.direction = "Diagonal";
  Templates::Text pattern = text("Leo", Templates::Colour::Prototype, {});
  pattern.pattern = "pattern_gingham.png";
  const ItemDatabase document =
      m_builder.document(design({text("Tom", Templates::Colour::Solid, {0x4D96FF}), gradient,
                                 text("Ab", Templates::Colour::PerLetter, {0x112233, 0x445566}), pattern}));
  ASSERT_EQ(document.list.size(), 1u);
  const ItemEntry& page = document.list[0];
  EXPECT_EQ(page.bgImage, "");
  // The design holds plain RGB; the document form adds FF as the alpha, so 0x336699 becomes
  // "336699FF".
  EXPECT_EQ(page.bgColor, "336699FF");
  // Asserted rather than expected, because the checks below index elements 0 to 3.
  ASSERT_EQ(page.textNameDetails.size(), 4u);

  const TextDetails& solid = page.textNameDetails[0];
  EXPECT_EQ(solid.colorStyle, 1);
  EXPECT_EQ(solid.shaderColor1, "4D96FFFF");
  EXPECT_EQ(solid.direction, "none");
  EXPECT_EQ(solid.isEnableShadow, "1") << "no shadow wished: the switch-off value";

  const TextDetails& graded = page.textNameDetails[1];
  EXPECT_EQ(graded.colorStyle, 2);
  EXPECT_EQ(graded.direction, "Diagonal");
  EXPECT_EQ(graded.shaderColor3, "0000FFFF");

  const TextDetails& letters = page.textNameDetails[2];
  EXPECT_EQ(letters.colorStyle, 3);
  EXPECT_EQ(letters.text, "<color=#112233FF>A</color><color=#445566FF>b</color>");
  EXPECT_EQ(letters.shaderColor2, "445566FF");
  EXPECT_FALSE(letters.shaderColor3.has_value()) << "an absent colour ends the cycle";
  EXPECT_FALSE(letters.shaderColor4.has_value());

  const TextDetails& filled = page.textNameDetails[3];
  EXPECT_EQ(filled.maskImg, "pattern_gingham.png");
  EXPECT_EQ(filled.colorStyle, 0) << "styles 1 to 3 would hide the pattern";
}

TEST_F(TemplateBuilderTest, TextSizeShrinksToTheBoxAndTooLongATextIsRefused) {
  Templates::Text roomy = text("Mia", Templates::Colour::Solid, {0xFFFFFF});
  roomy.size = 120;
  // Copies the size of 120 too, so only the width differs between the two texts.
  Templates::Text narrow = roomy;
  narrow.width = 200;
  Templates::Text impossible = roomy;
  impossible.text = "A name far too long for any box of this width";
  impossible.width = 60;
  const ItemDatabase document = m_builder.document(design({roomy, narrow}));
  const auto& texts = document.list[0].textNameDetails;
  EXPECT_EQ(texts[0].textSize, "120");
  // An unreadable size becomes 0, which then fails the lower bound instead of passing unnoticed.
  const int shrunk = parseIntegerText(*texts[1].textSize).value_or(0);
  EXPECT_GT(shrunk, 20);
  EXPECT_LT(shrunk, 120);
  EXPECT_THROW(m_builder.document(design({impossible})), std::invalid_argument);
}

TEST_F(TemplateBuilderTest, PackageHoldsTheDocumentFirstAndEachFontOnce) {
  Templates::Design d =
      design({text("Anna", Templates::Colour::Solid, {0xFFFFFF}), text("Tom", Templates::Colour::Solid, {0xFFFFFF})});
  d.texts[1].font = "DancingScript-Bold";
  Templates::Text again = d.texts[0];
  // The fonts are now Lobster, DancingScript-Bold, Lobster. The expected names show that the
  // repeat adds no file and that fonts follow in order of first use.
  d.texts.push_back(again);
  const auto files = m_builder.packageFiles(d);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"item_data.xml", "Lobster_andri", "DancingScript-Bold_andri"}));
  const std::string xml(files[0].second.begin(), files[0].second.end());
  // Compares against a second, fresh conversion, so building the same design twice must also give
  // equal documents.
  EXPECT_EQ(readItemDatabaseXml(xml, "item_data.xml"), m_builder.document(d));
}

}  // namespace
}  // namespace letrova
