// Reading scripts: every command, comments, and mistakes reported by line.
#include "script/script.hpp"

#include <gtest/gtest.h>

namespace vx::sim {
namespace {

// Checks parse_script from both sides: text that must become a list of commands, and text that
// must be refused with a line number and a message. parse_ok serves the first kind. When parsing
// fails it records a non-fatal failure and hands back an empty Script, so a caller has to assert
// the number of commands before it indexes them. The refusals call parse_script directly, because
// there an empty result is the expected one.
Script parse_ok(const std::string& text) {
  ScriptError error;
  std::optional<Script> script = parse_script(text, &error);
  EXPECT_TRUE(script) << "line " << error.line << ": " << error.message;
  return script ? *script : Script{};
}

TEST(ScriptTest, ReadsEveryCommand) {
  const Script s = parse_ok(
      "# a comment line\n"
      "\n"
      "wait 1.5   # trailing comment\n"
      "frames 3\n"
      "until status == \"Playing\" within 2.5\n"
      "until count(tag=Enemy) > 0\n"
      "press PauseBtn.PausingGame\n"
      "screen game\n"
      "key Escape\n"
      "hold LeftControl\n"
      "release LeftControl\n"
      "stick move 0.5 -1\n"
      "stick shoot off\n"
      "pointer down 100 200\n"
      "pointer up\n"
      "set squadstatus 1,0,1\n"
      "set squad[2] 4\n"
      "set status \"A # not a comment\"\n"
      "expect life >= 50\n"
      "print text(name=HeaderPopup)\n"
      "dump objects tag=Enemy name=Drovak\n"
      "dump vars\r\n"
      "  dump store  \n");
  // The text has 23 lines, and the comment line and the blank line give no command, which leaves
  // 21. This has to be an ASSERT: the loop and the checks below index by position, and kinds has
  // exactly 21 entries.
  ASSERT_EQ(s.commands.size(), 21u);
  using K = Command::Kind;
  const K kinds[] = {K::wait, K::frames,  K::until,  K::until, K::press,   K::screen,  K::key,
                     K::hold, K::release, K::stick,  K::stick, K::pointer, K::pointer, K::set,
                     K::set,  K::set,     K::expect, K::print, K::dump,    K::dump,    K::dump};
  for (std::size_t i = 0; i < s.commands.size(); ++i)
    EXPECT_EQ(s.commands[i].kind, kinds[i]) << s.commands[i].source;

  const auto& c = s.commands;
  EXPECT_EQ(c[0].line, 3);
  // The source kept for messages ends before the trailing comment and the spaces in front of it.
  EXPECT_EQ(c[0].source, "wait 1.5");
  EXPECT_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[1].frames, 3);
  EXPECT_EQ(c[2].seconds, 2.5);
  EXPECT_EQ(c[2].condition->expression().text(), "status");
  // This until has no within clause, so the default limit must be filled in.
  EXPECT_EQ(c[3].seconds, kDefaultUntilSeconds);
  EXPECT_EQ(c[4].name, "PauseBtn.PausingGame");
  EXPECT_EQ(c[5].name, "game");
  EXPECT_EQ(c[6].key, Key::Escape);
  EXPECT_EQ(c[7].key, Key::LeftControl);
  EXPECT_EQ(c[9].name, "move");
  EXPECT_TRUE(c[9].on);
  EXPECT_EQ(c[9].position, (Vec2{0.5f, -1}));
  EXPECT_FALSE(c[10].on);
  EXPECT_TRUE(c[11].on);
  EXPECT_TRUE(c[11].has_position);
  EXPECT_EQ(c[11].position, (Vec2{100, 200}));
  EXPECT_FALSE(c[12].on);
  EXPECT_FALSE(c[12].has_position);
  EXPECT_EQ(c[13].field->name(), "squadstatus");
  EXPECT_EQ(std::get<std::vector<int>>(c[13].value), (std::vector<int>{1, 0, 1}));
  // The bracketed index is split from the field name, so squad[2] gives index 2 and the value
  // stays a single int, unlike the list for squadstatus above.
  EXPECT_EQ(*c[14].index, 2u);
  EXPECT_EQ(std::get<int>(c[14].value), 4);
  // A # between double quotes belongs to the value; the quotes themselves do not.
  EXPECT_EQ(std::get<std::string>(c[15].value), "A # not a comment");
  EXPECT_EQ(c[17].expression->text(), "text(name=HeaderPopup)");
  EXPECT_EQ(c[18].tag, "Enemy");
  EXPECT_EQ(c[18].object_name, "Drovak");
  // This line ends in \r\n, and the carriage return must not stick to the name.
  EXPECT_EQ(c[19].name, "vars");
  EXPECT_EQ(c[20].name, "store");
  EXPECT_EQ(c[20].line, 23);
}

TEST(ScriptTest, AWordWithinInsideAStringIsNotTheLimit) {
  const Script s = parse_ok("until status == \"wait within 3\"\n");
  ASSERT_EQ(s.commands.size(), 1u);
  // If the quoted text were searched for the limit, this would be 3 seconds.
  EXPECT_EQ(s.commands[0].seconds, kDefaultUntilSeconds);
  EXPECT_EQ(s.commands[0].condition->wanted().text(), "wait within 3");
}

TEST(ScriptTest, AMistakeNamesItsLine) {
  struct Case {
    const char* text;
    int line;
    const char* why;
  };
  // One bad line refuses the whole script, even after a good one, as the jump case shows. Several
  // values are well formed but out of range: 1e30 seconds reads as a number yet is refused, and
  // 1e39 is above the largest 32-bit float, about 3.4e38.
  const Case cases[] = {
      {"wait 1\njump 3\n", 2, "unknown command \"jump\""},
      {"wait soon", 1, "is not a number of seconds"},
      {"wait -1", 1, "is not a number of seconds"},
      {"wait 1e30", 1, "is not a number of seconds"},
      {"wait", 1, "wait takes a number of seconds"},
      {"frames 2.5", 1, "is not a number of frames"},
      {"frames -2", 1, "is not a number of frames"},
      {"# ok\n\nuntil life == 1 within x", 3, "is not a number of seconds"},
      {"until life", 1, "is not EXPR OP VALUE"},
      {"press", 1, "press takes"},
      {"screen battle", 1, "unknown screen \"battle\""},
      {"key Enter", 1, "unknown key \"Enter\""},
      {"hold", 1, "hold takes a key name"},
      {"stick aim 1 0", 1, "stick takes move or shoot"},
      {"stick move 1", 1, "stick takes move or shoot"},
      {"stick move 1 up", 1, "is not two numbers"},
      {"pointer left", 1, "pointer takes down or up"},
      {"pointer down 3", 1, "pointer takes down or up"},
      {"set life", 1, "set takes a field and a value"},
      {"set lifes 3", 1, "no record field named \"lifes\""},
      {"set life 3x", 1, "is not a whole number"},
      {"set tropperX 1e39", 1, "beyond the range of a 32-bit float field"},
      {"set squadstatus[3] 1", 1, "elements 0 to 2"},
      {"set time 3", 1, "no record field named \"time\""},
      {"expect status == Playing", 1, "double quotes"},
      {"print", 1, "missing"},
      {"print count(size=1)", 1, "count takes"},
      {"dump", 1, "dump takes vars, store or objects"},
      {"dump everything", 1, "dump takes vars, store or objects"},
      {"dump vars now", 1, "dump takes nothing after vars"},
      {"dump objects kind=Enemy", 1, "tag=T and name=N"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that a line or message left by the previous case cannot satisfy
    // the checks.
    ScriptError error;
    EXPECT_FALSE(parse_script(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.why), std::string::npos) << c.text << ": " << error.message;
  }
}

}  // namespace
}  // namespace vx::sim
