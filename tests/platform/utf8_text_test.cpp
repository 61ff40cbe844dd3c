// Finding well-formed UTF-8 in outside text, and writing that text safely
// for a terminal.
#include "platform/utf8_text.hpp"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Utf8TextTest, SequencesAreWellFormedOrNone) {
  struct Case {
    const char* bytes;
    std::size_t length;
    std::uint32_t code;
  } cases[] = {
      {"A", 1, 0x41},
      {"\xc3\xa9", 2, 0xE9},
      {"\xe2\x82\xac", 3, 0x20AC},
      {"\xf0\x9f\x98\x80", 4, 0x1F600},
      {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
      {"\x80", 0, 0},  // a continuation byte alone
      {"\xc3"
       "A",
       0, 0},                      // cut short by a plain byte
      {"\xe2\x82", 0, 0},          // cut short by the end
      {"\xc0\x80", 0, 0},          // overlong
      {"\xe0\x9f\xbf", 0, 0},      // overlong
      {"\xed\xa0\x80", 0, 0},      // a surrogate
      {"\xf4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xff", 0, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t code = 0;
    EXPECT_EQ(utf8_sequence_at(c.bytes, 0, &code), c.length) << c.bytes;
    if (c.length > 0) {
      EXPECT_EQ(code, c.code) << c.bytes;
    }
  }
}

TEST(Utf8TextTest, PrintableTextEscapesWhatATerminalWouldActOn) {
  EXPECT_EQ(printable_text("plain text, caf\xc3\xa9 \xe2\x82\xac"),
            "plain text, caf\xc3\xa9 \xe2\x82\xac");
  EXPECT_EQ(printable_text("\x1b[31mred\x07\t\x7f"), "\\x1b[31mred\\x07\\x09\\x7f");
  EXPECT_EQ(printable_text("c1 \xc2\x9b"
                           "2J"),
            "c1 \\xc2\\x9b2J");
  EXPECT_EQ(printable_text("stray \xff\xe2\x82"), "stray \\xff\\xe2\\x82");
  EXPECT_EQ(printable_text(std::string("nul\0end", 7)), "nul\\x00end");
}

}  // namespace
}  // namespace vx
