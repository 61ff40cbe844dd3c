// The about screen's links handed to the operating system, with the
// spawner replaced where a browser would start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/client/openable_address.hpp"
#include "app/desktop/address_opener.hpp"
#include "platform/log.hpp"

namespace vx::desktop {
namespace {

// Checks what the opener does with an address: which ones reach the spawner, which are refused,
// and how a failed start or a failed program shows in the log. The fixture keeps two records, the
// argument lists given to a replaced spawner and the log lines of warning level or above, and the
// tests compare these. The last test also runs real programs and calls reap() to collect how they
// ended.
class DesktopAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    old_sink_ = log::set_sink([this](LogLevel level, std::string_view t) {
      if (level >= LogLevel::warning) problems.emplace_back(t);
    });
  }
  // The sink set above holds a pointer to this fixture, so the old one goes back before the
  // fixture is destroyed.
  void TearDown() override { log::set_sink(old_sink_); }

  AddressOpener::Spawner recorder() {
    // Starts nothing and reports pid 0, which the opener takes as no failure; -1 with an error
    // text is the refusal.
    return [this](const std::vector<std::string>& args, std::string&) {
      started.push_back(args);
      return pid_t{0};
    };
  }

  std::vector<std::vector<std::string>> started;
  std::vector<std::string> problems;
  log::Sink old_sink_;
};

TEST_F(DesktopAddress, WebAndMailAddressesGoToXdgOpenAsOneArgument) {
  AddressOpener opener(recorder());
  // The second address carries characters a shell would act on, & and $(), and must arrive
  // unchanged as a single argument. The last one shows that the scheme may be in capitals.
  for (const char* address :
       {"https://vantorix.example.org", "http://social.example.org/vantorix?a=1&b=$(id)",
        "mailto:support@vantorix.example.org?subject=Vantorix%20support", "HTTPS://EXAMPLE.ORG"}) {
    started.clear();
    opener.open(address);
    ASSERT_EQ(started.size(), 1u) << address;
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", address}));
  }
  EXPECT_TRUE(problems.empty());
}

TEST_F(DesktopAddress, OtherSchemesAndMalformedAddressesAreRefused) {
  AddressOpener opener(recorder());
  for (const char* address :
       {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "-h", "--help",
        "/usr/bin/xterm", "https:", "mailto:", "https://example.org/a b", "https://x\n--y",
        "https://example.org/\x1b[2J", "smb://host/share", ""}) {
    problems.clear();
    opener.open(address);
    EXPECT_EQ(problems.size(), 1u) << "the refusal is logged: " << address;
    for (const std::string& line : problems)
      EXPECT_EQ(line.find('\x1b'), std::string::npos) << "no raw escape bytes in the log";
  }
  // The list is not cleared between addresses, so this covers the whole loop.
  EXPECT_TRUE(started.empty()) << started.size() << " programs started";
}

TEST_F(DesktopAddress, AFailureIsLoggedAndTheGameGoesOn) {
  // The spawner refuses: said at once.
  AddressOpener refused([](const std::vector<std::string>&, std::string& error) {
    error = "xdg-open: No such file or directory";
    return pid_t{-1};
  });
  refused.open("https://vantorix.example.org");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("https://vantorix.example.org"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("No such file"), std::string::npos) << problems[0];

  // Real processes: a program that is not there, one that fails, one that works.
  problems.clear();
  AddressOpener missing(AddressOpener::spawn, "vantorix-no-such-opener");
  missing.open("https://vantorix.example.org");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("vantorix-no-such-opener"), std::string::npos) << problems[0];

  problems.clear();
  {
    AddressOpener failing(AddressOpener::spawn, "false");
    failing.open("https://vantorix.example.org");
    // The program ends in its own time, so reap() is polled every 10 ms, at most 500 times or
    // about 5 seconds, until the failure is logged.
    for (int i = 0; i < 500 && problems.empty(); ++i) {
      ::usleep(10000);
      failing.reap();
    }
  }
  ASSERT_EQ(problems.size(), 1u) << "the opener's exit code is reported";
  EXPECT_NE(problems[0].find("exit code 1"), std::string::npos) << problems[0];

  problems.clear();
  {
    AddressOpener working(AddressOpener::spawn, "true");
    working.open("https://vantorix.example.org");
    ::usleep(200000);
    working.reap();
  }
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace vx::desktop
