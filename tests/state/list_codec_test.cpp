/*
 * Checks the conversion between numbers and comma-separated text in both directions: floats are
 * written and read back, lists are split and joined, and single pieces are parsed under a key that
 * the warning names. A rejected piece yields zero and a warning, so tests that care about the
 * difference watch the log as well as the value. A LogCapture has to exist before the call,
 * because it holds just the lines logged during its own life.
 */
#include "state/list_codec.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <vector>

#include "tests/state/store_test_support.hpp"

namespace vx {
namespace {

using testing::LogCapture;

TEST(FormatFloat, TextsOfTypicalValuesReadBackToTheSameFloat) {
  struct Case {
    float value;
    const char* text;
  };
  // Negative zero loses its sign in the text, yet the read-back check holds because -0.0f == 0.0f.
  const Case cases[] = {
      {12.34567f, "12.34567"}, {-3.5f, "-3.5"},   {7.0f, "7"}, {15.0f, "15"}, {0.1f, "0.1"},
      {1e-3f, "0.001"},        {24.5f, "24.5"},   {0.0f, "0"}, {-0.0f, "0"},  {39.99f, "39.99"},
      {1234567.0f, "1234567"}, {-270.0f, "-270"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = format_float(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(parse_float_piece(text, "VX_drovaksX"), c.value);
  }
}

TEST(FormatFloat, EveryPositionOnTheGroundSurvivesTheText) {
  // Poses and Drovak positions lie within a few units of the 40 by 40
  // ground; every float of a dense sweep must come back bit for bit, with no
  // exponent and at most 9 significant digits.
  for (float v = -50.0f; v < 50.0f; v += 0.0137f) {
    const std::string text = format_float(v);
    ASSERT_EQ(parse_float_piece(text, "k"), v) << text;
    ASSERT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
  }
}

TEST(FormatFloat, ExtremeFloatsRoundTrip) {
  const float values[] = {std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          1e-7f,
                          3.4e20f};
  for (float v : values) {
    const std::string text = format_float(v);
    EXPECT_EQ(parse_float_piece(text, "k"), v) << text;
  }
}

TEST(FormatFloat, NotFiniteIsWrittenAsZeroWithAWarning) {
  LogCapture log;
  EXPECT_EQ(format_float(std::numeric_limits<float>::infinity()), "0");
  EXPECT_EQ(format_float(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(log.count(LogLevel::warning), 2u);
}

// A locale whose decimal point is "," and that groups thousands.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's value is the group size, not a digit: a stream using this locale would write
  // 1234.5 as "1.234,5".
  std::string do_grouping() const override { return "\3"; }
};

TEST(ListCodec, TextDoesNotDependOnTheProcessLocale) {
  // The locale owns the new facet and deletes it. The global locale is shared by the whole
  // process, so results are gathered first and compared after it is restored.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  const std::string text = format_float(1234.5f);
  const float back = parse_float_piece("1234.5", "k");
  const std::string list = join_floats(std::array<float, 2>{12.34567f, -3.5f});
  std::locale::global(previous);
  EXPECT_EQ(text, "1234.5");
  EXPECT_EQ(back, 1234.5f);
  EXPECT_EQ(list, "12.34567,-3.5");
}

TEST(ListCodec, SplitKeepsEmptyPieces) {
  // Splitting gives one piece more than there are commas, so empty text gives one empty piece. An
  // empty list joins to "" as well, and so does not come back empty.
  EXPECT_EQ(split_list(""), std::vector<std::string>{""});
  EXPECT_EQ(split_list("3,0,12"), (std::vector<std::string>{"3", "0", "12"}));
  EXPECT_EQ(split_list(",a,,b,"), (std::vector<std::string>{"", "a", "", "b", ""}));
}

TEST(ListCodec, JoinWritesNoSpaces) {
  EXPECT_EQ(join_ints(std::array<int, 3>{3, 0, 12}), "3,0,12");
  EXPECT_EQ(join_ints(std::array<int, 2>{-1, 99}), "-1,99");
  EXPECT_EQ(join_floats(std::array<float, 3>{15.0f, 24.0f, 0.1f}), "15,24,0.1");
  EXPECT_EQ(join_ints(std::vector<int>{}), "");
}

TEST(ListCodec, IntPieces) {
  struct Case {
    const char* piece;
    int value;
    bool warns;
  };
  // The whole piece must be a number: "12abc" gives 0, not 12. One past the int maximum also gives
  // 0 instead of being clamped.
  const Case cases[] = {
      {"12", 12, false},
      {"-7", -7, false},
      {"+5", 5, false},
      {"0", 0, false},
      {"2147483647", 2147483647, false},
      {"-2147483648", std::numeric_limits<int>::min(), false},
      {"x", 0, true},
      {"", 0, true},
      {"+-5", 0, true},
      {"-", 0, true},
      {"1.5", 0, true},
      {"12abc", 0, true},
      {"2147483648", 0, true},
      {"0.0f", 0, true},
      {"1 2", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    LogCapture log;
    EXPECT_EQ(parse_int_piece(c.piece, "VX_drovakstype"), c.value);
    EXPECT_EQ(log.has(LogLevel::warning, {"VX_drovakstype", "not a number"}), c.warns);
  }
}

TEST(ListCodec, FloatPieces) {
  struct Case {
    const char* piece;
    float value;
    bool warns;
  };
  // The range limit applies after rounding to float: 3.4028235e38 lies slightly above the largest
  // float but rounds to it, while 3.41e38 would become infinity and is refused.
  const Case cases[] = {
      {"12.34567", 12.34567f, false},
      {"-3.5", -3.5f, false},
      {"7", 7.0f, false},
      {"1e-3", 0.001f, false},
      {"+2.5", 2.5f, false},
      {"0.1", 0.1f, false},
      {"0.0f", 0, true},
      {"", 0, true},
      {"abc", 0, true},
      {"nan", 0, true},
      {"inf", 0, true},
      {"1e39", 0, true},
      {"-1e39", 0, true},
      {"0x10", 0, true},
      {"1,5", 0, true},
      {"1.2.3", 0, true},
      {"3.4028235e38", std::numeric_limits<float>::max(), false},
      {"3.41e38", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    LogCapture log;
    EXPECT_EQ(parse_float_piece(c.piece, "VX_drovaksX"), c.value);
    EXPECT_EQ(log.has(LogLevel::warning, {"VX_drovaksX", "not a number"}), c.warns);
  }
}

TEST(ListCodec, FloatPieceIsReadAsDoubleThenNarrowed) {
  // More digits than a float holds: the nearest float to the double.
  EXPECT_EQ(parse_float_piece("0.1000000000000000055511151231257827", "k"), 0.1f);
  // 16777217 is 2^24 + 1, halfway between two floats; the tie goes to the even one, 16777216.
  EXPECT_EQ(parse_float_piece("16777217", "k"), 16777216.0f);
}

}  // namespace
}  // namespace vx
