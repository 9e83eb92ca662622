/*
 * Checks the text forms in which a document stores numbers, integers, colours and angles. Writing
 * and reading are tested separately against tables, then together, so that a value written, read
 * and written again keeps its text. The writers have one form per value, while the readers accept
 * more, such as surrounding white space in numbers or lower-case colour digits, and return an
 * empty optional for the rest. The last test repeats a few conversions under a comma-decimal
 * locale, which must change nothing.
 */
#include "document/ValueText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace letrova {
namespace {

// Serves both directions: the writing test turns `value` into `text`, the reading test does the
// reverse.
struct NumberCase {
  float value;
  const char* text;
};

TEST(NumberText, WritesGeneralFormatWithSevenDigits) {
  // At most seven significant digits are kept and trailing zeros dropped. The exponent form starts
  // below 0.0001 and from 1E+07 upwards, with a sign and at least two exponent digits.
  const NumberCase cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},  // negative zero is not a negative value
      {1.0f, "1"},
      {100.0f, "100"},
      {-120.5f, "-120.5"},
      {1.0f / 3.0f, "0.3333333"},
      {-2.0f / 3.0f, "-0.6666667"},
      {0.1f, "0.1"},
      {0.6f, "0.6"},
      {0.0001f, "0.0001"},  // the smallest magnitude written without exponent
      {9.999999e-5f, "9.999999E-05"},
      {1e-5f, "1E-05"},
      {-1.5e-7f, "-1.5E-07"},
      {9999999.0f, "9999999"},  // the largest integer written without exponent
      {-9999999.0f, "-9999999"},
      {-780.0f, "-780"},
      {1e7f, "1E+07"},
      {-1e7f, "-1E+07"},
      {123456789.0f, "1.234568E+08"},
      {12345678.0f, "1.234568E+07"},
      {99999996.0f, "1E+08"},   // rounding to 7 digits carries into the exponent
      {1234567.5f, "1234568"},  // a tie at the eighth digit goes to the even neighbour
      {1234568.5f, "1234568"},
      {FLT_MAX, "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
}

TEST(NumberText, RefusesValuesNoReaderCouldTakeBack) {
  // NaN and the infinities throw instead of producing text, since `parseNumberText` rejects "nan"
  // and "inf".
  EXPECT_THROW(numberText(std::numeric_limits<float>::quiet_NaN()), std::domain_error);
  EXPECT_THROW(numberText(std::numeric_limits<float>::infinity()), std::domain_error);
  EXPECT_THROW(numberText(-std::numeric_limits<float>::infinity()), std::domain_error);
}

TEST(NumberText, ReadsDecimalNumbers) {
  const NumberCase cases[] = {
      {0.0f, "0"},
      {1.0f, "1"},
      {-120.5f, "-120.5"},
      {2.5f, "+2.5"},
      {0.3333333f, "0.3333333"},  // the float nearest to the text, as the compiler reads it
      {1e-5f, "1E-05"},
      {1e7f, "1E+07"},
      {1.234568e8f, "1.234568E+08"},
      {100000.0f, "1e5"},
      {0.5f, ".5"},
      {5.0f, "5."},
      {12.0f, "0012"},
      {1.5f, " \t1.5\r\n"},  // white space around the content of a hand-formatted file
      {0.0f, "1E-50"},       // too small for a float: zero
      {FLT_MAX, "3.4028235E+38"},
  };
  for (const auto& c : cases) {
    auto value = parseNumberText(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
  }
  // Negative zero compares equal to zero, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(*parseNumberText("-1E-50")));
}

TEST(NumberText, RejectsWhatIsNotADecimalNumber) {
  // Hex, "inf" and "nan" are forms that `strtof` would take, so the parser has to be stricter.
  // Values too large for a float, such as 1E+39, are refused, although values too small are read
  // as zero.
  for (const char* text :
       {"",  " ",   "abc",  "1,5", "1 5",      "-",   "+",    "--1",  "+-1",   "1e",       "1E+",  "e5",
        ".", "inf", "-inf", "nan", "Infinity", "NaN", "0x10", "1.5f", "1E+39", "-3.5E+38", "1e400"})
    EXPECT_FALSE(parseNumberText(text).has_value()) << '"' << text << '"';
}

TEST(NumberText, ReadingBackWhatWasWrittenIsStable) {
  // Seven digits do not carry every float, but the text read and written again must not drift.
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    // The remainder runs from 0 to 2000000, which a float holds exactly, and maps to -1000 up to
    // 1000 in steps of about 0.001.
    float mantissa = static_cast<float>(state % 2000001) / 1000.0f - 1000.0f;
    // The top five bits give 0 to 31, so the value is scaled by a power of two from -16 to 15.
    // This reaches both the plain and the exponent form.
    float value = std::ldexp(mantissa, static_cast<int>(state >> 27) - 16);
    std::string text = numberText(value);
    auto back = parseNumberText(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(numberText(*back), text) << "value " << value;
    // Rounding to seven digits moves a value by at most about 5e-7 of its size, which leaves room
    // for the rounding on reading. For zero both sides are zero.
    ASSERT_LE(std::fabs(*back - value), std::fabs(value) * 1e-6f) << text;
  }
  // Values of at most seven significant digits come back exactly.
  for (float value : {0.25f, -120.5f, 1e-5f, 1e7f, 0.0001f, 9999999.0f, 210.25f})
    EXPECT_EQ(*parseNumberText(numberText(value)), value);
}

TEST(IntegerText, WritesAndReadsDecimalIntegers) {
  // Includes both ends of the 32-bit range. The rejected texts below hold the next number beyond
  // each end.
  const std::pair<std::int32_t, const char*> written[] = {
      {0, "0"}, {72, "72"}, {-5, "-5"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& [value, text] : written) {
    EXPECT_EQ(integerText(value), text);
    EXPECT_EQ(parseIntegerText(text), value) << text;
  }
  EXPECT_EQ(parseIntegerText(" 12\n"), 12);
  EXPECT_EQ(parseIntegerText("+3"), 3);
  EXPECT_EQ(parseIntegerText("-0"), 0);
  EXPECT_EQ(parseIntegerText("007"), 7);
  for (const char* text :
       {"", " ", "-", "1.0", "1e3", "2147483648", "-2147483649", "- 1", "0x1", "12a", "1 2", "--1", "+-1", "one"})
    EXPECT_FALSE(parseIntegerText(text).has_value()) << '"' << text << '"';
}

TEST(ColorText, WritesEightUpperCaseDigits) {
  EXPECT_EQ(colorText({1.0f, 0.0f, 0.0f, 1.0f}), "FF0000FF");
  EXPECT_EQ(colorText({0.0f, 0.0f, 1.0f, 1.0f}), "0000FFFF");
  // The channels are written in the order red, green, blue, alpha, two digits each.
  EXPECT_EQ(colorText({0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0x12 / 255.0f}), "ABCDEF12");
  EXPECT_EQ(colorText({-0.2f, 1.7f, -1e30f, 1e30f}), "00FF00FF");  // clamped
  // A channel that is not a number is written as 00 rather than raising an error, unlike in
  // `numberText`.
  EXPECT_EQ(colorText({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f}), "000000FF");
}

TEST(ColorText, RoundsHalfWayChannelsToEven) {
  struct HalfCase {
    float scaled;  // channel x 255, exactly half-way between two integers
    const char* digits;
  };
  // Ties go to the even neighbour: 126.5 becomes 126, which is 7E, and 127.5 becomes 128, which is
  // 80. Rounding halves up would give 7F for the first.
  const HalfCase cases[] = {{0.5f, "00"}, {1.5f, "02"}, {126.5f, "7E"}, {127.5f, "80"}, {254.5f, "FE"}};
  for (const auto& c : cases) {
    float channel = c.scaled / 255.0f;
    // If the division and multiplication did not give back the exact half, the case would only
    // test ordinary rounding, so it stops here.
    ASSERT_EQ(channel * 255.0f, c.scaled) << "not half-way in float arithmetic";
    EXPECT_EQ(colorText({channel, 0.0f, 0.0f, 1.0f}).substr(0, 2), c.digits) << c.scaled;
  }
  // Just above and below a half go to the nearest integer.
  EXPECT_EQ(colorText({std::nextafter(0.5f, 1.0f), 0.0f, 0.0f, 1.0f}).substr(0, 2), "80");
  EXPECT_EQ(colorText({126.6f / 255.0f, 0.0f, 0.0f, 1.0f}).substr(0, 2), "7F");
  EXPECT_EQ(colorText({126.4f / 255.0f, 0.0f, 0.0f, 1.0f}).substr(0, 2), "7E");
}

TEST(ColorText, ReadsSixOrEightHexDigits) {
  // Six digits leave out the alpha, which then reads as fully opaque.
  EXPECT_EQ(parseColorText("FF0000"), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(parseColorText("138808"), (Color{0x13 / 255.0f, 0x88 / 255.0f, 0x08 / 255.0f, 1.0f}));
  EXPECT_EQ(parseColorText("ff000080"), (Color{1.0f, 0.0f, 0.0f, 128 / 255.0f}));
  EXPECT_EQ(parseColorText("0000FF00"), (Color{0.0f, 0.0f, 1.0f, 0.0f}));
  // Colour texts are matched strictly: no leading hash, no short forms and, unlike numbers, no
  // white space around them.
  for (const char* text : {"", "#FF0000", "FFF", "FFFF", "FF00000", "FF0000F", "FF0000FF00", "GG0000", " FF0000",
                           "FF0000 ", "red", "FF-000"})
    EXPECT_FALSE(parseColorText(text).has_value()) << '"' << text << '"';
}

TEST(ColorText, RoundTrips) {
  for (const char* text : {"FF0000FF", "0000FFFF", "13880800", "FF993380", "00000000", "FFFFFFFF", "7F807E01"})
    EXPECT_EQ(colorText(*parseColorText(text)), text);
  EXPECT_EQ(colorText(*parseColorText("ff9933")), "FF9933FF");
  // Runs through all 256 byte values. The colours must be exactly equal, so the parser has to
  // arrive at the same float as `byte / 255.0f`.
  for (int byte = 0; byte <= 255; ++byte) {
    Color color{byte / 255.0f, (255 - byte) / 255.0f, 0.0f, byte / 255.0f};
    ASSERT_EQ(parseColorText(colorText(color)), color) << byte;
  }
}

TEST(NormalisedAngle, StoresEveryNonZeroAngleBelowZero) {
  // Whole turns drop out first and a positive rest is lowered by 360: 390 leaves 30 and gives
  // -330, while 360 leaves 0. An angle already negative, like -30, stays.
  const std::pair<float, float> cases[] = {{0.0f, 0.0f},      {30.0f, -330.0f},  {45.0f, -315.0f},
                                           {180.0f, -180.0f}, {359.5f, -0.5f},   {0.5f, -359.5f},
                                           {360.0f, 0.0f},    {390.0f, -330.0f}, {-30.0f, -30.0f}};
  for (const auto& [angle, stored] : cases) EXPECT_EQ(normalisedAngle(angle), stored) << angle;
  EXPECT_EQ(numberText(normalisedAngle(30.0f)), "-330");
  EXPECT_EQ(numberText(normalisedAngle(45.0f)), "-315");
  EXPECT_EQ(numberText(normalisedAngle(0.0f)), "0");
}

// A global locale that writes "1.234,5" through the streams; the value texts must not follow it.
class CommaDecimal : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the byte 3, not the digit, and means groups of three digits.
  std::string do_grouping() const override { return "\3"; }
};

TEST(ValueText, DoesNotFollowTheLocale) {
  // The new locale takes over the facet and deletes it when no longer used, so there is no
  // matching `delete`.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // The destructor puts the old global locale back even when an `ASSERT` leaves the test early.
  struct Restore {
    std::locale locale;
    ~Restore() { std::locale::global(locale); }
  } restore{previous};
  // Prefer a real comma-decimal C locale as well when the machine has one.
  const char* previousC = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string, because a later `setlocale` call may overwrite the text behind the
  // returned pointer.
  std::string savedC = previousC ? previousC : "C";
  // A null result means the machine lacks this locale, and then the C locale is unchanged.
  bool realLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

  // A stream takes the global locale when it is constructed, so it must be created after the
  // switch.
  std::ostringstream stream;
  stream << 1234.5;
  ASSERT_EQ(stream.str(), "1.234,5") << "the comma-decimal locale is not in effect";

  EXPECT_EQ(numberText(-120.5f), "-120.5");
  EXPECT_EQ(numberText(1234567.0f), "1234567");
  EXPECT_EQ(numberText(1e-5f), "1E-05");
  // A reader that followed the locale would stop at the point and return 0.
  EXPECT_EQ(parseNumberText("0.5"), 0.5f);
  EXPECT_FALSE(parseNumberText("0,5").has_value());
  EXPECT_EQ(integerText(1234567), "1234567");
  EXPECT_EQ(parseIntegerText("1234567"), 1234567);

  if (realLocale) std::setlocale(LC_NUMERIC, savedC.c_str());
}

}  // namespace
}  // namespace letrova
