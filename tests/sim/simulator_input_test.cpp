// What reaches the simulator from outside, as a careless or hostile user
// may give it: a script that cannot be read, bytes that are not UTF-8 or
// that would steer a terminal, numbers beyond a field's range.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/store/open_store.hpp"
#include "tests/sim/run_sim.hpp"

namespace vx::sim {
namespace {

using testing::run_sim;
using testing::run_sim_with;
using testing::SimRun;
using testing::TempDir;

// A directory opens without trouble and fails only when it is read, while missing.vxs fails at the
// open, so both steps are covered. The script arrives as a path, as - with a redirect, or on
// standard input with no argument at all. The args pass through a shell, which handles the quotes
// and redirects.
TEST(SimulatorInputTest, AScriptThatCannotBeReadIsAScriptError) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("scripts"));
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"'" + dir.file("scripts") + "'", "Is a directory"},
      {"- < '" + dir.file("scripts") + "'", "on standard input: Is a directory"},
      {"< '" + dir.file("scripts") + "'", "on standard input: Is a directory"},
      {"'" + dir.file("missing.vxs") + "'", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SimRun run = run_sim_with(dir, c.args);
    EXPECT_EQ(run.exit, 2) << c.args << "\n" << run.out << run.err;
    EXPECT_NE(run.err.find("vantorix-sim: cannot read the script "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing is played: " << c.args;
  }
}

TEST(SimulatorInputTest, AScriptWithoutReadPermissionIsAScriptError) {
  TempDir dir;
  const std::string path = dir.file("locked.vxs");
  testing::write_file(path, "frames 1\n");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // Root reads any file: the program runs as nobody then, as a user would.
  const std::string as_user =
      ::getuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  // The command is built by hand because the switch of user has to stand in front of the binary.
  const std::string command = as_user + "'" + VX_SIM_BINARY + "' '" + path + "' > '" +
                              dir.file("out") + "' 2> '" + dir.file("err") + "'";
  const int status = std::system(command.c_str());
  // WEXITSTATUS means something only for a process that exited by itself, so the test stops here
  // if a signal ended it.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(testing::read_file(dir.file("err"))
                .find("cannot read the script " + path + ": Permission denied"),
            std::string::npos)
      << testing::read_file(dir.file("err"));
  EXPECT_EQ(testing::read_file(dir.file("out")), "");
}

// The bad line stands after a wait, so empty output shows that the whole script is checked before
// any of it is played. 1e39 and 1e300 are ordinary doubles but lie above the largest float, about
// 3.4028e38, and -3.5e38 lies just below its negative.
TEST(SimulatorInputTest, AFloatFieldRefusesANumberBeyondItsRangeBeforeTheFirstFrame) {
  TempDir dir;
  for (const char* line : {"set tropperX 1e39", "set tropperZ -3.5e38", "set drovaksX[2] 1e300"}) {
    SimRun run = run_sim(dir, std::string("wait 1.1\n") + line + "\n");
    EXPECT_EQ(run.exit, 2) << line << "\n" << run.out << run.err;
    EXPECT_NE(run.err.find(":2: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("beyond the range of a 32-bit float"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "found before the first frame: " << line;
  }
  // The largest float still fits.
  SimRun largest = run_sim(dir, "set tropperX 3.4e38\nprint tropperX\n");
  EXPECT_EQ(largest.exit, 0) << largest.out << largest.err;
  EXPECT_EQ(largest.values("print", "tropperX"), std::vector<std::string>{"3.4e+38"});
}

// The literal is cut into pieces because a \x escape takes in every hex digit after it: \xff
// directly before b would be read as \xffb.
TEST(SimulatorInputTest, StringsThatAreNotUtf8PrintAsValidUtf8) {
  TempDir dir;
  // A stray byte, a cut-short sequence, an encoded surrogate, a terminal's
  // escape and a C1 control; the accented letter is kept.
  SimRun run = run_sim(dir,
                       "set status \"a\xff"
                       "b\xc3"
                       "c\xed\xa0\x80"
                       "d\x1b[2J\xc2\x9b"
                       "\xc3\xa9\"\n"
                       "print status\n");
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  // One replacement stands for ff and one for the c3 that c cuts short, but ed a0 80 gives three,
  // one for each byte. The bytes c2 9b are valid UTF-8 for U+009B, so that character is escaped
  // under its own number and not replaced.
  EXPECT_EQ(run.values("print", "status"),
            std::vector<std::string>{
                "\"a\\ufffdb\\ufffdc\\ufffd\\ufffd\\ufffdd\\u001b[2J\\u009b\xc3\xa9\""});
  EXPECT_EQ(run.values("status"),
            std::vector<std::string>{
                "\"a\\ufffdb\\ufffdc\\ufffd\\ufffd\\ufffdd\\u001b[2J\\u009b\xc3\xa9\""});
}

TEST(SimulatorInputTest, AStoredStringThatIsNotUtf8PrintsAsValidUtf8) {
  TempDir dir;
  const std::string path = dir.file("game.db");
  const std::string store = "--store '" + path + "'";
  // This run leaves a store that already holds a version, so the later run loads the planted
  // gametype; on an empty file it would write its first-run values instead.
  ASSERT_EQ(run_sim(dir, "wait 1.1\n", store).exit, 0);
  open_store(path, nullptr)->set_string("VX_gametype", "x\xfe\xff\x1b]0;y");
  SimRun run =
      run_sim(dir, "wait 1.1\nprint gametype\nprint store(VX_gametype)\ndump store\n", store);
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  const std::string wanted = "\"x\\ufffd\\ufffd\\u001b]0;y\"";
  EXPECT_EQ(run.values("print", "gametype"), std::vector<std::string>{wanted});
  EXPECT_EQ(run.values("print", "store(VX_gametype)"), std::vector<std::string>{wanted});
  EXPECT_TRUE(run.has({"\"event\":\"dump\"", "\"VX_gametype\":" + wanted}));
  EXPECT_EQ(run.out.find('\xff'), std::string::npos);
}

TEST(SimulatorInputTest, MessagesOnStandardErrorEchoNoControlBytes) {
  TempDir dir;
  struct Case {
    std::string script;
    std::string args;
    const char* says;
  } cases[] = {
      {"frob\x1b[2J\xff\n", "", "unknown command \"frob\\x1b[2J\\xff\""},
      {"wait 1.1\npress Quit\x1b]0;x\x07\n", "", "\"Quit\\x1b]0;x\\x07\""},
      {"frames 1\n", "--fps '\x1b[31m'", "not \"\\x1b[31m\""},
  };
  for (const Case& c : cases) {
    SimRun run = run_sim(dir, c.script, c.args);
    EXPECT_EQ(run.exit, 2) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Where char is signed, a byte from 0x80 up is negative and fails the lower bound; where it is
    // unsigned, it fails the upper one. The cast through unsigned char makes the message say 255
    // and not -1.
    for (char byte : run.err)
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f))
          << "raw byte " << static_cast<int>(static_cast<unsigned char>(byte)) << " in " << run.err;
  }
}

}  // namespace
}  // namespace vx::sim
