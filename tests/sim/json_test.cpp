// The output's text form: one spelling per number, so that runs compare
// byte for byte.
#include "script/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vx::sim {
namespace {

// Checks the text that numbers, strings and containers turn into, and how values compare. Floats
// must survive a round trip, times must hide accumulated rounding, and values JSON cannot express
// must become null or an escape.
TEST(JsonTest, Float32PrintsTheShortestTextThatReadsBackTheSameFloat) {
  struct Case {
    float value;
    const char* text;
  };
  // One third needs eight digits to read back as the same float, while 15.3 needs three although
  // its stored value is not exactly 15.3.
  const Case cases[] = {
      {15.0f, "15"},
      {15.3f, "15.3"},
      {-3.5f, "-3.5"},
      {0.0f, "0"},
      {0.1f, "0.1"},
      {12.34567f, "12.34567"},
      {1e-7f, "1e-07"},
      {16777216.0f, "16777216"},
      {1.0f / 3.0f, "0.33333334"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_float32(c.value), c.text) << c.text;
    EXPECT_EQ(std::strtof(format_float32(c.value).c_str(), nullptr), c.value) << c.text;
  }
}

TEST(JsonTest, SecondsKeepSixDecimalsWithoutTrailingZeros) {
  // Sums of 1/60 s frames are not exact; the printed time must not show it.
  double t = 0;
  // 66 frames of 1/60 s make 1.1 s, apart from the rounding error the sum collects.
  for (int i = 0; i < 66; ++i) t += 1.0 / 60.0;
  EXPECT_EQ(format_seconds(t), "1.1");
  EXPECT_EQ(format_seconds(0), "0");
  // A tiny negative time rounds to zero and must lose its sign as well, or "-0" would differ from
  // "0" in a byte comparison.
  EXPECT_EQ(format_seconds(-0.0000001), "0");
  EXPECT_EQ(format_seconds(1.0 / 60.0), "0.016667");
  EXPECT_EQ(format_seconds(2.5), "2.5");
}

TEST(JsonTest, NumbersThatAreNotFiniteBecomeNull) {
  EXPECT_EQ(Json::float32(std::numeric_limits<float>::infinity()).dump(), "null");
  EXPECT_EQ(Json::seconds(std::nan("")).dump(), "null");
  EXPECT_EQ(Json::real(-std::numeric_limits<double>::infinity()).dump(), "null");
}

TEST(JsonTest, ObjectsKeepTheirOrderAndStringsAreEscaped) {
  Json o = Json::object();
  o.add("z", Json::integer(-4))
      .add("a", Json::string("say \"hi\"\\\n\t\x01"))
      .add("list", Json::array({Json::boolean(true), Json::null(), Json::real(0.25)}))
      .add("empty", Json::object());
  EXPECT_EQ(o.dump(),
            "{\"z\":-4,\"a\":\"say \\\"hi\\\"\\\\\\n\\t\\u0001\",\"list\":[true,null,0.25],"
            "\"empty\":{}}");
}

TEST(JsonTest, StringsStayValidUtf8WhateverBytesTheyHold) {
  struct Case {
    const char* text;
    const char* json;
  } cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"a\xff"
       "b",
       "\"a\\ufffdb\""},
      {"\x80\xbf", "\"\\ufffd\\ufffd\""},
      {"cut \xe2\x82", "\"cut \\ufffd\\ufffd\""},
      {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
      {"beyond \xf4\x90\x80\x80", "\"beyond \\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"del \x7f c1 \xc2\x9b", "\"del \\u007f c1 \\u009b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quote_json(c.text), c.json) << c.text;
  Json o = Json::object();
  o.add("k\xfe", Json::string("v"));
  EXPECT_EQ(o.dump(), "{\"k\\ufffd\":\"v\"}") << "keys too";
}

TEST(JsonTest, NumbersOfAnyKindCompareByValue) {
  EXPECT_EQ(Json::integer(2), Json::float32(2.0f));
  EXPECT_EQ(Json::real(0.5), Json::seconds(0.5));
  EXPECT_FALSE(Json::integer(1) == Json::string("1"));
  // Null is a value of its own and does not count as zero.
  EXPECT_FALSE(Json::null() == Json::integer(0));
}

}  // namespace
}  // namespace vx::sim
