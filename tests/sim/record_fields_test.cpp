// The reflection table of the global record: every field, readable and
// writable from script text.
#include "script/record_fields.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "state/the_variables.hpp"

namespace vx::sim {
namespace {

// Exercises the table that lets script text read and write the static record by field name. The
// set() helper follows the path of a script's write: look the field up, parse the text into a
// FieldValue, then assign it whole or to one element. Since parsing comes before assigning,
// refused text leaves the record as it was. The record is reset around each test because its
// values outlive the fixture.
class RecordFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_the_variables(); }
  void TearDown() override { reset_the_variables(); }

  // Parses and writes, as "set" does; the error when it fails.
  std::string set(const char* name, const char* text, std::optional<std::size_t> index = {}) {
    const RecordField* f = find_record_field(name);
    if (f == nullptr) return "no field";
    FieldValue value;
    std::string error;
    // The second argument tells the parser whether to expect one element or the whole field. For
    // an array such as squad, "7" is right with an index, while a full list is needed without one.
    if (!f->parse(text, index.has_value(), &value, &error)) return error;
    if (index) {
      f->assign_element(*index, value);
    } else {
      f->assign(value);
    }
    return "";
  }
};

TEST_F(RecordFieldsTest, ListsEveryFieldOfTheRecordInDeclarationOrder) {
  // Read the record's own declaration, so that a field added there without
  // a row here fails this test.
  std::ifstream header(std::string(VX_SOURCE_DIR) + "/state/the_variables.hpp");
  ASSERT_TRUE(header) << "cannot read the record's header";
  std::stringstream text;
  text << header.rdbuf();
  const std::string source = text.str();
  // The pattern captures the last word before the first equals sign. It cannot run across another
  // = or ;, so a match stays within one declaration, and a field must have an initializer written
  // with = to be found.
  std::regex field(R"(static inline [^=;]*?\b(\w+)\s*=)");
  std::vector<std::string> declared;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), field);
       it != std::sregex_iterator(); ++it)
    declared.push_back((*it)[1]);
  std::vector<std::string> listed;
  for (const RecordField& f : record_fields()) listed.push_back(f.name());
  // Without this lower bound, a pattern that stopped matching would yield an empty list and hide
  // the cause of the mismatch.
  ASSERT_GT(declared.size(), 30u);
  EXPECT_EQ(listed, declared);
}

TEST_F(RecordFieldsTest, ReadsAndWritesEachKindOfField) {
  EXPECT_EQ(set("life", "-5"), "");
  EXPECT_EQ(TheVariables::life, -5);
  EXPECT_EQ(set("tropperX", "12.5"), "");
  EXPECT_EQ(TheVariables::tropperX, 12.5f);
  // After the C++ escapes the script text is "Game \"X\"", with its outer quotes, and the parser
  // has to undo the inner escapes itself.
  EXPECT_EQ(set("status", "\"Game \\\"X\\\"\""), "");
  EXPECT_EQ(TheVariables::status, "Game \"X\"");
  // A string field also takes a bare word, whereas a condition insists on double quotes.
  EXPECT_EQ(set("shotside", "L"), "");
  EXPECT_EQ(TheVariables::shotside, "L");
  EXPECT_EQ(set("squadstatus", "0, 1,0"), "");
  EXPECT_EQ(TheVariables::squadstatus, (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(set("drovaksX", "1,2,3,4,5,6,7,8,9,10.5"), "");
  EXPECT_EQ(TheVariables::drovaksX[9], 10.5f);
  // Here 2 is the index and 7 the value, so only the third element is written.
  EXPECT_EQ(set("squad", "7", 2), "");
  EXPECT_EQ(TheVariables::squad[2], 7);

  EXPECT_EQ(find_record_field("squadstatus")->get().dump(), "[0,1,0]");
  EXPECT_EQ(find_record_field("squad")->get_element(2).dump(), "7");
  EXPECT_EQ(find_record_field("tropperX")->get().dump(), "12.5");
  EXPECT_EQ(find_record_field("status")->get().dump(), "\"Game \\\"X\\\"\"");
}

TEST_F(RecordFieldsTest, RefusesTextThatDoesNotFitTheField) {
  struct Case {
    const char* field;
    const char* text;
    const char* why;
  };
  // The two float failures differ: 1e999 overflows even a double and is not accepted as a number,
  // while 1e39 fits a double but exceeds the largest float, about 3.4e38. In a list, one bad
  // element refuses the whole list.
  const Case cases[] = {
      {"life", "ten", "is not a whole number"},
      {"life", "1.5", "is not a whole number"},
      {"life", "99999999999", "is not a whole number"},
      {"tropperX", "nan", "is not a number"},
      {"tropperX", "1e999", "is not a number"},
      {"tropperX", "1e39", "beyond the range of a 32-bit float field"},
      {"tropperRotY", "-3.5e38", "beyond the range of a 32-bit float field"},
      {"drovaksX", "0,0,0,0,0,0,0,0,0,1e39", "beyond the range of a 32-bit float field"},
      {"squadstatus", "1,1", "holds 3 values, not 2"},
      {"squadstatus", "1,1,1,1", "holds 3 values, not 4"},
      {"squadstatus", "1,,1", "is not a whole number"},
      {"status", "\"open", "unterminated string"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(set(c.field, c.text).find(c.why), std::string::npos)
        << c.field << " " << c.text << ": " << set(c.field, c.text);
  }
  // Writing a single element applies the same range check as writing the full array.
  EXPECT_NE(set("drovaksX", "1e39", 4).find("beyond the range"), std::string::npos);
  // These are the values set by the reset, which shows that none of the refused texts wrote
  // anything, not even part of an array.
  EXPECT_EQ(TheVariables::life, 100);
  EXPECT_EQ(TheVariables::squadstatus, (std::array<int, 3>{1, 1, 0}));
  EXPECT_EQ(TheVariables::tropperX, 15.0f);
  EXPECT_EQ(TheVariables::drovaksX[4], 0.0f);
}

TEST_F(RecordFieldsTest, DumpHoldsEveryFieldWithItsValue) {
  TheVariables::marinekilled = 12;
  const std::string dump = dump_record().dump();
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and with it the order of the first fields.
  EXPECT_EQ(dump.rfind("{\"version\":2,\"Title\":\"Vantorix: Drovaks Battle\"", 0), 0u) << dump;
  EXPECT_NE(dump.find("\"marinekilled\":12,"), std::string::npos);
  // The closing brace in the pattern requires this to be the last field of the dump.
  EXPECT_NE(dump.find("\"tropperRotY\":0}"), std::string::npos);
  EXPECT_EQ(dump_record().members().size(), record_fields().size());
}

}  // namespace
}  // namespace vx::sim
