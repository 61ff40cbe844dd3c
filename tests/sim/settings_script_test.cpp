// A script presses the settings panel's controls and reads its values; a
// second run on the same store file starts with them.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/run_sim.hpp"

namespace vx::sim::testing {
namespace {

// Drives the settings panel through simulator scripts and checks that what one run changes is
// there in the next. kChange runs first and kRead second with the same --store file, which is what
// carries the values across, so their order matters. A separate test makes sure that a run which
// leaves the panel closed stores no music or quality key.
constexpr const char* kChange = R"(wait 1.2
press SettingsBtn
press MusicDownBtn
press MusicDownBtn
press QualityUpBtn
press DeadZoneUpBtn
press SensitivityDownBtn
press FullscreenUpBtn
print text(name=MusicValue)
print quality
press SettingsBackBtn
frames 1
print active(name=SettingsPanel)
)";

// Prints quality before it opens the panel, so that value cannot come from opening the panel.
constexpr const char* kRead = R"(wait 1.2
print quality
press SettingsBtn
print text(name=MusicValue)
print text(name=EffectsValue)
print text(name=QualityValue)
print text(name=DeadZoneValue)
print text(name=SensitivityValue)
print text(name=FullscreenValue)
print store(VX_musicvolume)
)";

TEST(SettingsScript, ValuesSetByAScriptAreThereInTheNextRunOnTheSameStore) {
  TempDir dir;
  const std::string store = "--store '" + dir.file("player.db") + "'";
  SimRun first = run_sim(dir, kChange, store);
  ASSERT_EQ(first.exit, 0) << first.err;
  // Strings print with their double quotes and numbers without, hence the escaped quotes here and
  // the bare 0 for quality.
  EXPECT_EQ(first.values("print", "text(name=MusicValue)"), std::vector<std::string>{"\"90\""});
  EXPECT_EQ(first.values("print", "quality"), std::vector<std::string>{"0"});
  EXPECT_EQ(first.values("print", "active(name=SettingsPanel)"), std::vector<std::string>{"0"});

  SimRun second = run_sim(dir, kRead, store);
  ASSERT_EQ(second.exit, 0) << second.err;
  EXPECT_EQ(second.values("print", "quality"), std::vector<std::string>{"0"});
  EXPECT_TRUE(second.has({"Quality level (0) chosen for this run"}));
  // Effects is the one value kChange leaves alone, so its 100 shows that lowering the music did
  // not touch it. The last pair reads the store key itself, which prints as a bare number where
  // the label prints as text.
  const std::pair<const char*, const char*> shown[] = {{"text(name=MusicValue)", "\"90\""},
                                                       {"text(name=EffectsValue)", "\"100\""},
                                                       {"text(name=QualityValue)", "\"Low\""},
                                                       {"text(name=DeadZoneValue)", "\"0.15\""},
                                                       {"text(name=SensitivityValue)", "\"0.90\""},
                                                       {"text(name=FullscreenValue)", "\"On\""},
                                                       {"store(VX_musicvolume)", "90"}};
  for (const auto& [expr, value] : shown)
    EXPECT_EQ(second.values("print", expr), std::vector<std::string>{value}) << expr;
}

TEST(SettingsScript, AScriptThatNeverOpensThePanelWritesNoSettingsKey) {
  TempDir dir;
  SimRun run = run_sim(dir, "wait 1.2\ndump store\n");
  ASSERT_EQ(run.exit, 0) << run.err;
  // Asserted first because the checks below index the only dump.
  ASSERT_EQ(run.values("dump").size(), 1u);
  EXPECT_EQ(run.values("dump")[0].find("VX_music"), std::string::npos);
  EXPECT_EQ(run.values("dump")[0].find("VX_quality"), std::string::npos);
}

}  // namespace
}  // namespace vx::sim::testing
