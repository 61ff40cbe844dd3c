// Behaviours name the operations they call, delay and cancel by text. The
// engine logs an error when a name is not in the class's table; this
// listener turns each such line into a failure of the test that caused it,
// so every test that drives the game also checks the names on its paths.
//
// Checking the lookup itself rather than scanning the sources is the sound
// choice: it resolves the name the engine really looks up, on the receiver
// it really has, also when the name reaches `invoke` through a parameter
// or a table (the power-ups' weapon fallback) or comes from a script, none of
// which a text scan can follow. A test that sets its own log sink keeps the
// lines it asked for.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace vx {
namespace {

bool names_unknown_operation(std::string_view text) {
  return text.rfind("no operation ", 0) == 0 ||
         text.find(" of unknown operation ") != std::string_view::npos;
}

class OperationLookupGuard : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    faults_.clear();
    previous_ = log::set_sink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::error && names_unknown_operation(text)) faults_.emplace_back(text);
      previous_(level, text);
    });
  }

  void OnTestEnd(const ::testing::TestInfo& /*test*/) override {
    log::set_sink(std::move(previous_));
    // Still inside the test: the failures count against it.
    for (const std::string& fault : faults_) ADD_FAILURE() << "operation name not found: " << fault;
    faults_.clear();
  }

 private:
  log::Sink previous_;
  std::vector<std::string> faults_;
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new OperationLookupGuard);
  return true;
}();

}  // namespace
}  // namespace vx
