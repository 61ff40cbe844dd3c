// The engine log's own sink writes to standard error, where a terminal reads
// it: lines that repeat outside text must not steer that terminal.
#include "platform/log.hpp"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(LogTest, TheStandardErrorSinkEscapesControlAndStrayBytes) {
  log::Sink previous = log::set_sink(nullptr);
  ::testing::internal::CaptureStderr();
  log::error(
      "saved: /tmp/a\x1b[2J\xff\xc2\x9b"
      "b\n\xc3\xa9");
  const std::string written = ::testing::internal::GetCapturedStderr();
  log::set_sink(std::move(previous));
  EXPECT_EQ(written, "[error] saved: /tmp/a\\x1b[2J\\xff\\xc2\\x9bb\\x0a\xc3\xa9\n");
}

}  // namespace
}  // namespace vx
