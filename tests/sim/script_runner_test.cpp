// The runner on a small world of its own: how commands spend frames, what
// they do to input and controls, and when the script stops.
#include "script/script_runner.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/behaviour.hpp"
#include "platform/memory_store.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "script/event_writer.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {
namespace {

// Counts its clicks; records what it saw of the space key each frame.
class Probe : public Behaviour {
 public:
  int clicks = 0;
  std::vector<std::pair<bool, bool>> space;  // held, pressed this frame
  std::string status_at_frame_5;

  void update() override {
    // One pair is stored per update, so the vector is a frame-by-frame timeline that can be
    // compared whole.
    space.emplace_back(world().input().key(Key::Space), world().input().key_pressed(Key::Space));
    // This gives the tests a status change that comes from the game and not from the script. A
    // script that runs five frames or more therefore sees "Playing" unless something changes it
    // later.
    if (world().time().frame == 5) TheVariables::status = "Playing";
  }
  const Operations& operations() const override {
    // The operation name given here is the text that a control's bind() and a script's press refer
    // to.
    static const Operations ops = Operations::of<Probe>("Probe", {{"Click", &Probe::Click}});
    return ops;
  }
  void Click() { ++clicks; }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    world.set_store(&store);
    Object& o = world.create("ProbeObject");
    // The object in the world owns the component; the fixture keeps a plain pointer that is valid
    // as long as that object lives.
    probe = &o.add<Probe>();
  }
  void TearDown() override { reset_the_variables(); }

  // Runs a script to its end in the fixture's world and returns the exit code. A second call in
  // the same test continues with the same world, frame count and output text, so later checks see
  // what both scripts did.
  int play(const std::string& text) {
    ScriptError error;
    std::optional<Script> script = parse_script(text, &error);
    EXPECT_TRUE(script) << error.line << ": " << error.message;
    if (!script) return -1;
    // The writer is local, so its log and world hooks are released on return and a later call can
    // listen afresh.
    EventWriter events(world, out);
    events.listen();
    // This rate turns a script's seconds into frames and must agree with the step of 1/60 s below;
    // at 60, "wait 0.5" is 30 frames.
    ScriptRunner runner(world, *script, events, 60);
    while (true) {
      runner.before_frame();
      // The script can end before a frame is stepped, for instance on a failed expect. Without
      // this check the world would run one frame too many and the frame counts in the tests would
      // be off.
      if (runner.finished()) break;
      world.step(1.0 / 60.0);
      runner.after_frame();
      // It can also end on what the frame just produced, so this leaves without asking the runner
      // to prepare another one.
      if (runner.finished()) break;
    }
    runner.report_end();
    // The runner is gone after the return, so its message is copied for the test to read.
    error_ = runner.error();
    return runner.exit_code();
  }
  // The search covers the whole output as one text, so a piece may contain a newline to require
  // that two lines follow each other directly.
  bool said(const std::string& piece) const { return out.str().find(piece) != std::string::npos; }

  World world{1};
  MemoryStore store;
  Probe* probe = nullptr;
  std::ostringstream out;
  std::string error_;
};

TEST_F(ScriptRunnerTest, WaitFramesAndUntilSpendFramesOfRealTime) {
  // 30 frames for 0.5 s, then 3, then 15 for 0.25 s make the 48 expected below, and 48/60 is the
  // 0.8 s in the end line.
  EXPECT_EQ(play("wait 0.5\nframes 3\nset status \"Paused\"\nwait 0.25\n"), kExitPassed);
  // Real time: a paused game still runs frames.
  EXPECT_EQ(world.time().frame, 48u);
  EXPECT_TRUE(said("{\"frame\":48,\"time\":0.8,\"event\":\"end\",\"frames\":48,"));
}

TEST_F(ScriptRunnerTest, UntilStopsOnTheFrameTheConditionHolds) {
  EXPECT_EQ(play("until frame >= 10\nprint frame\nuntil frame >= 10\nprint frame\n"), kExitPassed);
  // An until that already holds takes no frame.
  EXPECT_TRUE(
      said("\"event\":\"print\",\"expr\":\"frame\",\"value\":10}\n{\"frame\":10,\"time\":"
           "0.166667,\"event\":\"print\",\"expr\":\"frame\",\"value\":10}"));
}

TEST_F(ScriptRunnerTest, UntilFailsAfterItsLimitAndStopsTheScript) {
  // One frame plus the 30 of the 0.5 s limit bring the failure at frame 31, or 0.516667 s. The
  // failed until is reported as an "expect" event, and the set after it must not run, so life
  // keeps its 100.
  EXPECT_EQ(play("frames 1\nuntil life > 100 within 0.5\nset life 7\n"), kExitFailed);
  EXPECT_EQ(world.time().frame, 31u);
  EXPECT_TRUE(
      said("{\"frame\":31,\"time\":0.516667,\"event\":\"expect\",\"line\":2,"
           "\"source\":\"until life > 100 within 0.5\",\"expr\":\"life\",\"op\":\">\","
           "\"value\":100,\"wanted\":100}"));
  EXPECT_EQ(TheVariables::life, 100);
  EXPECT_TRUE(
      said("\"event\":\"end\",\"frames\":31,\"status\":\"Playing\",\"kills\":0,"
           "\"exit\":1}"));
}

TEST_F(ScriptRunnerTest, AFailedExpectStopsTheScript) {
  // Neither expect takes a frame, so the second one fails at frame 0 and the ten frames after it
  // never start.
  EXPECT_EQ(play("expect life == 100\nexpect status == \"Playing\"\nframes 10\n"), kExitFailed);
  EXPECT_EQ(world.time().frame, 0u);
  EXPECT_TRUE(
      said("\"line\":2,\"source\":\"expect status == \\\"Playing\\\"\",\"expr\":\"status\","
           "\"op\":\"==\",\"value\":\"NotStarted\",\"wanted\":\"Playing\"}"));
}

TEST_F(ScriptRunnerTest, KeyIsDownAndPressedForExactlyOneFrame) {
  // The key command spends a frame of its own, while hold and release spend none and take effect
  // in the next one. That makes 1 + 1 + 1 + 2 + 1 = 6 frames, and a held key counts as pressed
  // only in the first of its two.
  EXPECT_EQ(play("frames 1\nkey Space\nframes 1\nhold Space\nframes 2\nrelease Space\nframes 1\n"),
            kExitPassed);
  const std::vector<std::pair<bool, bool>> seen = {{false, false}, {true, true},  {false, false},
                                                   {true, true},   {true, false}, {false, false}};
  EXPECT_EQ(probe->space, seen);
}

TEST_F(ScriptRunnerTest, KeysGoToTheOwnersHandlerWhenItHasOne) {
  ScriptError error;
  std::optional<Script> script = parse_script("key F12\nhold Up\nrelease Up\n", &error);
  ASSERT_TRUE(script);
  EventWriter events(world, out);
  ScriptRunner runner(world, *script, events, 60);
  std::vector<std::pair<Key, bool>> seen;
  // The handler must be set before the first command runs, so this test drives the runner itself
  // and does not use play().
  runner.set_key_handler([&](Key key, bool down) { seen.emplace_back(key, down); });
  while (!runner.finished()) {
    runner.before_frame();
    if (runner.finished()) break;
    world.step(1.0 / 60.0);
    runner.after_frame();
  }
  // A single key command reaches the handler twice, down and then up, in the same form as a hold
  // and a release.
  const std::vector<std::pair<Key, bool>> expected = {
      {Key::F12, true}, {Key::F12, false}, {Key::Up, true}, {Key::Up, false}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(world.input().key(Key::Up)) << "the handler, not the runner, sets the input";
}

TEST_F(ScriptRunnerTest, PressTapsAControlByNameOrByItsOperation) {
  Object& button = world.create("PlayBtn");
  button.add<Button>().bind(probe->object(), "Probe", "Click");
  Object& toggle_object = world.create("GuideToggle");
  Toggle& toggle = toggle_object.add<Toggle>();
  toggle.bind(probe->object(), "Probe", "Click");
  EXPECT_EQ(play("press PlayBtn\npress Probe.Click\npress GuideToggle\n"), kExitPassed);
  // "Probe.Click" finds the button first, in creation order.
  EXPECT_EQ(probe->clicks, 3);
  EXPECT_TRUE(toggle.is_on);
}

TEST_F(ScriptRunnerTest, PressOnAHiddenOrDisabledControlDoesNothing) {
  Object& hidden = world.create("Hidden");
  hidden.add<Button>().bind(probe->object(), "Probe", "Click");
  hidden.set_active(false);
  Object& disabled = world.create("Disabled");
  disabled.add<Button>().bind(probe->object(), "Probe", "Click");
  // The two controls are out of reach for different reasons: one sits on an inactive object, the
  // other is active but not interactable.
  disabled.get<Button>()->interactable = false;
  // Such a press is logged as a warning and the script goes on, so the run still passes.
  EXPECT_EQ(play("press Hidden\npress Disabled\nframes 1\n"), kExitPassed);
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_TRUE(
      said("\"event\":\"log\",\"level\":\"warning\",\"text\":\"press Hidden: the control is "
           "not active and interactable; nothing happens\"}"));
}

TEST_F(ScriptRunnerTest, PressOnANameThatMatchesNothingIsAScriptError) {
  // A plain object of that name is no control either.
  EXPECT_EQ(play("frames 2\npress ProbeObject\nframes 5\n"), kExitScriptError);
  // The name is looked up when the command runs, not while parsing, so the two frames before it
  // have passed and the five after it have not.
  EXPECT_EQ(world.time().frame, 2u);
  EXPECT_EQ(error_, "line 2: no control is named or bound to \"ProbeObject\"");
  EXPECT_TRUE(said("\"event\":\"error\",\"line\":2,\"source\":\"press ProbeObject\","));
  EXPECT_TRUE(said("\"exit\":2}"));
}

TEST_F(ScriptRunnerTest, ScreenBeforeTheApplicationSceneIsAScriptError) {
  // The fixture's world never loads the application scene, so the command has nothing to switch
  // and ends the script.
  EXPECT_EQ(play("screen game\n"), kExitScriptError);
  EXPECT_NE(error_.find("line 1: the application scene is not loaded yet"), std::string::npos);
}

TEST_F(ScriptRunnerTest, PointerTapsWhatIsUnderIt) {
  Object& button = world.create("PlayBtn");
  button.add<Button>().place({0, 0}, {100, 100}, {50, 50}).object();
  button.get<Button>()->bind(probe->object(), "Probe", "Click");
  // The frame after each down and up lets the world see that state before the next command changes
  // it. The point 20, 30 lies on the button.
  EXPECT_EQ(play("pointer down 20 30\nframes 1\npointer up\nframes 1\n"
                 "pointer down\nframes 1\npointer up\nframes 1\n"),
            kExitPassed);
  // The second tap lands in the middle of the screen, away from the button.
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ScriptRunnerTest, SticksFollowTheShootingSide) {
  Object& overlay = world.create("TouchControls");
  auto& controls = overlay.add<TouchControls>();
  controls.add_stick("LeftThumbStick", {0, 0, 640, 720});
  controls.add_stick("RightThumbStick", {640, 0, 640, 720});
  // With the shooting side at its default, move drives the left stick and shoot the right. The
  // vector (0, 2) is cut to length 1, while (0.3, 0.4) has length 0.5 and is kept.
  EXPECT_EQ(play("stick move 0 2\nstick shoot 0.3 0.4\n"), kExitPassed);
  Thumbstick& left = *controls.thumbstick("LeftThumbStick");
  Thumbstick& right = *controls.thumbstick("RightThumbStick");
  EXPECT_EQ(left.direction(), (Vec2{0, 1}));
  EXPECT_EQ(left.magnitude(), 1.0f);
  EXPECT_FLOAT_EQ(right.magnitude(), 0.5f);

  // The move stick is let go while it is still the left one, because after shotside becomes "L"
  // the same command drives the right stick. The left one is then expected at rest and hidden.
  EXPECT_EQ(play("stick move off\nset shotside \"L\"\nstick move -1 0\n"), kExitPassed);
  EXPECT_EQ(left.magnitude(), 0.0f);
  EXPECT_TRUE(left.hidden());
  EXPECT_EQ(right.direction(), (Vec2{-1, 0}));
}

TEST_F(ScriptRunnerTest, AStickWithoutAnOverlayIsToldAndIgnored) {
  // A missing overlay is no script error: the command is logged and the script still passes.
  EXPECT_EQ(play("stick move 1 0\nframes 1\n"), kExitPassed);
  EXPECT_TRUE(said("\"text\":\"stick move: no touch-controls overlay is shown; nothing happens\""));
}

TEST_F(ScriptRunnerTest, StatusChangesAreReportedWithTheirFrame) {
  // The probe's change comes at frame 5, or 0.083333 s, and the script's own at frame 8, or
  // 0.133333 s.
  EXPECT_EQ(play("frames 8\nset status \"Paused\"\nset status \"Paused\"\n"), kExitPassed);
  EXPECT_TRUE(said("{\"frame\":5,\"time\":0.083333,\"event\":\"status\",\"value\":\"Playing\"}"));
  EXPECT_TRUE(said("{\"frame\":8,\"time\":0.133333,\"event\":\"status\",\"value\":\"Paused\"}"));
  // The first and last occurrence are the same one, so setting the status to the value it already
  // has reports nothing.
  EXPECT_EQ(out.str().find("\"value\":\"Paused\"}"), out.str().rfind("\"value\":\"Paused\"}"));
}

// Sets a request status in one part of the frame that a later part consumes.
class Requester : public Behaviour {
 public:
  // This runs in frame 1 ahead of the updates, so the value is already replaced when that frame
  // ends.
  void start() override { TheVariables::status = "Starting"; }
  void fixed_update() override {
    if (world().time().frame == 3) TheVariables::status = "PlayerDead";
  }
};

// Replaces each of the two requested statuses during update, so that neither is left at the end of
// the frame. A runner that compared the status once per frame would miss both.
class Consumer : public Behaviour {
 public:
  void update() override {
    if (TheVariables::status == "Starting") TheVariables::status = "Playing";
    if (TheVariables::status == "PlayerDead") TheVariables::status = "ReloadingPlayer";
  }
};

TEST_F(ScriptRunnerTest, AStatusThatLastsPartOfAFrameIsReported) {
  Object& o = world.create("Battle");
  // The consumer is added first, yet in frame 1 it must find what the requester's start set: the
  // expected lines need the starts to come before the updates.
  o.add<Consumer>();
  o.add<Requester>();
  EXPECT_EQ(play("frames 5\n"), kExitPassed);
  // Each entry joins two lines with a newline, so the short-lived status and its replacement must
  // appear in that order with nothing between them.
  const char* seen[] = {
      "{\"frame\":1,\"time\":0.016667,\"event\":\"status\",\"value\":\"Starting\"}\n"
      "{\"frame\":1,\"time\":0.016667,\"event\":\"status\",\"value\":\"Playing\"}\n",
      "{\"frame\":3,\"time\":0.05,\"event\":\"status\",\"value\":\"PlayerDead\"}\n"
      "{\"frame\":3,\"time\":0.05,\"event\":\"status\",\"value\":\"ReloadingPlayer\"}\n"};
  for (const char* s : seen) EXPECT_TRUE(said(s)) << out.str();
  // The probe's own change at frame 5 comes after.
  EXPECT_TRUE(said("{\"frame\":5,\"time\":0.083333,\"event\":\"status\",\"value\":\"Playing\"}"));
}

TEST_F(ScriptRunnerTest, DumpsTheRecordObjectsAndStore) {
  Object& enemy = world.create("Drovak");
  enemy.tag = "Enemy";
  enemy.set_position({1.5f, 0, -2});
  Object& other = world.create("Drovak");
  other.tag = "Enemy";
  other.set_active(false);
  store.set_int("VX_guide", 0);
  store.set_string("VX_status", "Saved");
  // Unlike count(), dump objects also lists inactive objects, so both enemies are expected, the
  // second with "active" false.
  EXPECT_EQ(play("dump objects tag=Enemy\ndump objects name=ProbeObject\ndump store\nprint "
                 "store(VX_none)\n"),
            kExitPassed);
  EXPECT_TRUE(
      said("\"what\":\"objects\",\"value\":[{\"name\":\"Drovak\",\"tag\":\"Enemy\","
           "\"active\":true,\"position\":[1.5,0,-2]},{\"name\":\"Drovak\",\"tag\":"
           "\"Enemy\",\"active\":false,\"position\":[0,0,0]}]}"));
  EXPECT_TRUE(said("\"value\":[{\"name\":\"ProbeObject\",\"tag\":\"Untagged\""));
  EXPECT_TRUE(said("\"what\":\"store\",\"value\":{\"VX_guide\":0,\"VX_status\":\"Saved\"}}"));
  // Printing a key the store does not have gives null, and the script still passes.
  EXPECT_TRUE(said("\"expr\":\"store(VX_none)\",\"value\":null}"));
}

}  // namespace
}  // namespace vx::sim
