// The frame order and lifetime rules of the engine, each with a small fixture.
#include "platform/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One list shared by all the behaviours and tests in the program, so a test that counts entries
// relies on it having been cleared first.
std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

// Records every hook it receives, with the frame number.
class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void created() override { note("created"); }
  void start() override { note("start"); }
  void fixed_update() override { note("fixed"); }
  void update() override { note("update"); }
  // invoke and call find a method by the names in this table. The table is static, so the
  // recorders share one copy.
  const Operations& operations() const override {
    static const Operations ops = Operations::of<Recorder>(
        "Recorder", {{"Ping", &Recorder::Ping}, {"Pong", &Recorder::Pong}});
    return ops;
  }
  void Ping() { note("Ping"); }
  void Pong() { note("Pong"); }
  void note(const std::string& what) {
    // Entries read label:hook@frame, such as child:start@3, and the tests pick them out by prefix
    // or substring. A change of format breaks those matches.
    journal().push_back(label + ":" + what + "@" + std::to_string(world().time().frame));
  }
};

// Makes a Recorder object during its update of a chosen frame.
class Spawner : public Behaviour {
 public:
  std::uint64_t on_frame = 2;
  void update() override {
    // Without this test for a single frame, a new child would be made in each update.
    if (world().time().frame != on_frame) return;
    journal().push_back("spawn@" + std::to_string(on_frame));
    Prefab p{"Child", [](Object& root) { root.add<Recorder>().label = "child"; }, {}, {}};
    world().instantiate(p);
  }
};

// GoogleTest builds a new fixture, and so a new world, for each test. The journal outlives the
// fixture and has to be cleared by hand.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  World world{7};
};

TEST_F(WorldTest, ObjectMadeDuringAFrameGetsItsHooksInFrameOrder) {
  world.create("Spawner").add<Spawner>().on_frame = 2;
  for (int i = 0; i < 4; ++i) world.step(kFrame);
  // Made in the update of frame 2: created at once, then before its first
  // frame in frame 3, then fixed steps, then updates.
  std::vector<std::string> child;
  for (const auto& e : journal())
    if (e.rfind("child:", 0) == 0 || e.rfind("spawn", 0) == 0) child.push_back(e);
  // An assertion rather than an expectation, since the lines below index up to child[4].
  ASSERT_GE(child.size(), 5u);
  EXPECT_EQ(child[0], "spawn@2");
  EXPECT_EQ(child[1], "child:created@2");
  EXPECT_EQ(child[2], "child:start@3");
  // 60 frames a second with 0.02 s fixed steps: frame 3 has one fixed step.
  EXPECT_EQ(child[3], "child:fixed@3");
  EXPECT_EQ(child[4], "child:update@3");
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
  auto& r = world.create("R").add<Recorder>();
  r.label = "r";
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  int fixed = 0;
  for (const auto& e : journal()) fixed += e.rfind("r:fixed", 0) == 0;
  // At a time scale of 1, 60 frames make one second, and 1 / 0.02 = 50.
  EXPECT_EQ(fixed, 50);  // one second of 0.02 s steps
  journal().clear();
  world.set_time_scale(0);
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  for (const auto& e : journal()) EXPECT_EQ(e.rfind("r:fixed", 0), std::string::npos) << e;
  EXPECT_NEAR(world.time().time, 1.0, 1e-9);  // time since start stood still
}

TEST_F(WorldTest, DelayedCallsRunOnScaledTimeAndStandStillAtScaleZero) {
  auto& r = world.create("R").add<Recorder>();
  world.step(kFrame);  // frame 1; time 1/60
  // Asked for at 1/60 s, the call falls due at 31/60 s. The 120 frozen frames add nothing, 29 more
  // reach 30/60 s, and the one after that reaches the due time.
  r.invoke("Ping", 0.5);
  world.set_time_scale(0);
  for (int i = 0; i < 120; ++i) world.step(kFrame);
  auto pinged = [] {
    for (const auto& e : journal())
      if (e.find("Ping") != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(pinged());
  world.set_time_scale(1);
  for (int i = 0; i < 29; ++i) world.step(kFrame);
  EXPECT_FALSE(pinged());
  world.step(kFrame);  // 30 scaled frames = 0.5 s after the call
  EXPECT_TRUE(pinged());
}

TEST_F(WorldTest, DelayedCallsRunAfterDisableAndDropWithTheObject) {
  Object& a = world.create("A");
  auto& ra = a.add<Recorder>();
  ra.label = "a";
  Object& b = world.create("B");
  auto& rb = b.add<Recorder>();
  rb.label = "b";
  world.step(kFrame);
  ra.invoke("Ping", 0.1);
  rb.invoke("Ping", 0.1);
  ra.enabled = false;  // disabled behaviour: no hooks, but the call still runs
  a.set_active(false);
  world.destroy(b);
  journal().clear();
  // Ten frames are about 0.167 s, past the 0.1 s delay, so b's call would have shown up by now had
  // it been kept.
  for (int i = 0; i < 10; ++i) world.step(kFrame);
  std::vector<std::string> pings;
  for (const auto& e : journal())
    if (e.find("Ping") != std::string::npos) pings.push_back(e);
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_EQ(pings[0].substr(0, 7), "a:Ping@");
}

TEST_F(WorldTest, DueCallsRunInTheOrderTheyFellDue) {
  auto& r = world.create("R").add<Recorder>();
  world.step(kFrame);
  // Asked for out of order on purpose. The Ping due at 0.1 s must come first, and the two due at
  // 0.2 s must keep the order in which they were asked for.
  r.invoke("Pong", 0.2);
  r.invoke("Ping", 0.1);
  r.invoke("Ping", 0.2);
  journal().clear();
  world.step(0.5);                        // all three fall due in one frame
  ASSERT_EQ(journal().size(), 4u + 25u);  // 25 fixed steps and one update besides
  std::vector<std::string> calls;
  // The capital P occurs only in Ping and Pong; the other hooks and the label are in lower case.
  for (const auto& e : journal())
    if (e.find("P") != std::string::npos) calls.push_back(e.substr(0, 6));
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Ping", "r:Pong", "r:Ping"}));
}

TEST_F(WorldTest, UnknownOperationIsLoggedNotRun) {
  auto& r = world.create("R").add<Recorder>();
  std::vector<std::string> lines;
  // The sink writes to a local vector through a reference, so the old sink must be put back before
  // the test returns.
  auto old = log::set_sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  r.invoke("Nope", 0.1);
  EXPECT_FALSE(r.call("Nope"));
  log::set_sink(old);
  // One line comes from invoke and one from call. The refused invoke must also leave nothing
  // scheduled.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(world.pending_scheduled(), 0u);
}

TEST_F(WorldTest, CancellingOrAskingAfterAnUnknownOperationIsLoggedAsAnError) {
  auto& r = world.create("R").add<Recorder>();
  r.invoke("Ping", 1.0);
  std::vector<std::string> lines;
  auto old = log::set_sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::error) lines.emplace_back(t);
  });
  r.cancel_invoke("Pnig");
  EXPECT_FALSE(r.is_invoking("Pnig"));
  log::set_sink(old);
  ASSERT_EQ(lines.size(), 2u);
  // The message ends with the object's name, R, not with the recorder's label, r.
  EXPECT_EQ(lines[0], "cancel of unknown operation Pnig on Recorder of R");
  EXPECT_EQ(lines[1], "query of unknown operation Pnig on Recorder of R");
  EXPECT_TRUE(r.is_invoking("Ping")) << "a misspelt cancel leaves the others alone";
}

class Waiter : public Behaviour {
 public:
  // A negative time means the wait has not ended yet, which the tests check with
  // EXPECT_LT(w.resumed_at, 0).
  double resumed_at = -1;
  std::uint64_t resumed_frame = 0;
  int frames_seen = 0;
  Sequence Run() {
    co_await wait(2.5);
    resumed_at = world().time().time;
    resumed_frame = world().time().frame;
    for (int i = 0; i < 3; ++i) {
      co_await next_frame();
      ++frames_seen;
    }
  }
};

TEST_F(WorldTest, SequenceResumesInTheFirstFrameAtOrAfterItsWait) {
  auto& w = world.create("W").add<Waiter>();
  w.start_sequence(w.Run());  // started between frames, at time 0
  // 149 frames reach about 2.483 s, just short of the 2.5 s wait.
  for (int i = 0; i < 149; ++i) world.step(kFrame);
  EXPECT_LT(w.resumed_at, 0);
  world.step(kFrame);  // frame 150: time 2.5
  EXPECT_EQ(w.resumed_frame, 150u);
  EXPECT_NEAR(w.resumed_at, 2.5, 1e-9);
  // The sequence is now suspended at its first next_frame, so it still counts as running. It ends
  // after three more frames.
  EXPECT_EQ(w.running_sequences(), 1);
  for (int i = 0; i < 3; ++i) world.step(kFrame);
  EXPECT_EQ(w.frames_seen, 3);
  EXPECT_EQ(w.running_sequences(), 0);
}

TEST_F(WorldTest, SequenceWithUnevenFramesResumesAtFirstFrameAtOrAfter) {
  auto& w = world.create("W").add<Waiter>();
  w.start_sequence(w.Run());
  // 0.7 s frames: 2.1 is short of 2.5, 2.8 is the first at or after.
  for (int i = 0; i < 3; ++i) world.step(0.7);
  EXPECT_LT(w.resumed_at, 0);
  world.step(0.7);
  // The recorded time is that of the frame, 4 x 0.7 s, and not the moment at which the wait ran
  // out.
  EXPECT_NEAR(w.resumed_at, 2.8, 1e-9);
}

TEST_F(WorldTest, SequenceStopsWithItsObject) {
  Object& o = world.create("W");
  auto& w = o.add<Waiter>();
  w.start_sequence(w.Run());
  world.step(kFrame);
  world.destroy(o);
  // These frames add up to about 3.33 s, well past the 2.5 s wait, so a coroutine that had
  // outlived its object would come due here. The reference w is dangling by now and is not read.
  for (int i = 0; i < 200; ++i) world.step(kFrame);  // must not resume a freed frame
  EXPECT_EQ(world.find("W"), nullptr);
}

class Destroyer : public Behaviour {
 public:
  ObjectRef victim;
  bool seen_during_frame = false;
  void update() override {
    // The handle is empty from the next frame on, so the victim is destroyed once.
    if (Object* v = victim.get()) {
      world().destroy(*v);
      // Still there until the end of the frame, but no longer found.
      seen_during_frame = victim.get() != nullptr && world().find("Victim") == nullptr;
    }
  }
};

TEST_F(WorldTest, DestructionHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  Object& victim = world.create("Victim");
  // The recorder sits on a child, so its handle can empty only if destroying the parent takes the
  // child and its components along.
  Object& child = world.create("Child", &victim);
  auto& rec = child.add<Recorder>();
  ObjectRef victim_ref(victim);
  Ref<Recorder> rec_ref(rec);
  auto& d = world.create("D").add<Destroyer>();
  d.victim = victim_ref;
  world.step(kFrame);
  EXPECT_TRUE(d.seen_during_frame);
  EXPECT_FALSE(victim_ref);
  EXPECT_FALSE(rec_ref);
  EXPECT_EQ(world.find("Child"), nullptr);
  // The slot is reused by a new object; the old handle stays empty.
  Object& newcomer = world.create("New");
  EXPECT_FALSE(victim_ref);
  EXPECT_TRUE(ObjectRef(newcomer));
}

TEST_F(WorldTest, FindSkipsInactiveObjectsAndKeepsCreationOrder) {
  Object& a = world.create("A");
  a.tag = "Enemy";
  Object& b = world.create("B");
  b.tag = "Enemy";
  Object& parent = world.create("P");
  Object& c = world.create("C", &parent);
  c.tag = "Enemy";
  Object& d = world.create("D");
  d.tag = "Enemy";
  a.set_active(false);
  parent.set_active(false);  // C is inactive through its parent
  EXPECT_EQ(world.find_with_tag("Enemy"), &b);
  EXPECT_EQ(world.find_all_with_tag("Enemy"), (std::vector<Object*>{&b, &d}));
  EXPECT_EQ(world.find("A"), nullptr);
  EXPECT_EQ(world.find("C"), nullptr);
  parent.set_active(true);
  // C was switched off only through its parent. Back again, it takes its place by creation,
  // between B and D, and not at the end.
  EXPECT_EQ(world.find_all_with_tag("Enemy"), (std::vector<Object*>{&b, &c, &d}));
}

TEST_F(WorldTest, InactiveBehavioursGetNoHooksAndAreCreatedOnFirstActivation) {
  Prefab p{"Pooled",
           [](Object& root) {
             root.add<Recorder>().label = "pooled";
             // Switching the object off while it is being built holds back the created hook, which
             // is why the journal is still empty after a frame.
             root.set_active(false);
           },
           {},
           {}};
  Object& o = world.instantiate(p);
  world.step(kFrame);
  EXPECT_TRUE(journal().empty());
  o.set_active(true);
  // The hook runs inside set_active, between frames, so it carries the number of the frame just
  // finished. The start hook waits for the next frame.
  EXPECT_EQ(journal().front(), "pooled:created@1");
  world.step(kFrame);
  EXPECT_EQ(journal()[1], "pooled:start@2");
}

// Starts a behaviour of its own from its start hook, which must start in
// the same pass.
class Starter : public Behaviour {
 public:
  void start() override {
    Prefab p{"Late", [](Object& root) { root.add<Recorder>().label = "late"; }, {}, {}};
    world().instantiate(p);
  }
};

class Quiet : public Behaviour {};  // no hook of its own

TEST_F(WorldTest, HooksKeepTheOrderOfRegistrationWhileBehavioursComeGoAndPause) {
  auto labelled = [&](const char* name) -> Recorder& {
    Recorder& r = world.create(name).add<Recorder>();
    r.label = name;
    return r;
  };
  labelled("a");
  world.create("Quiet").add<Quiet>();
  Recorder& c = labelled("c");
  Recorder& d = labelled("d");
  world.create("Starter").add<Starter>();
  world.create("Spawner").add<Spawner>().on_frame = 2;
  labelled("z");
  // Each frame's per-frame and per-step hooks, in the order they ran.
  auto frame = [&](const char* hook) {
    journal().clear();
    world.step(kFrame);
    std::string ran;
    for (const auto& e : journal())
      if (e.find(std::string(":") + hook + "@") != std::string::npos)
        ran += e.substr(0, e.find(':')) + " ";
    return ran;
  };
  journal().clear();
  world.step(kFrame);
  EXPECT_NE(std::find(journal().begin(), journal().end(), "late:start@1"), journal().end());
  // The late recorder was made during frame 1, after z was registered, so it comes last. The child
  // made in this frame's update gets no update until frame 3.
  EXPECT_EQ(frame("update"), "a c d z late ");  // frame 2; the child is made in its update
  c.enabled = false;
  EXPECT_EQ(frame("update"), "a d z late child ");
  world.destroy(d.object());
  // Frame 4 ends at about 0.067 s, past the third fixed step at 0.06 s but not the fourth, so each
  // label appears once.
  EXPECT_EQ(frame("fixed"), "a z late child ");  // frame 4
  c.enabled = true;
  // Enabling c again gives it back its old place after a; it does not join at the end.
  EXPECT_EQ(frame("update"), "a c z late child ");
  EXPECT_EQ(frame("fixed"), "a c z late child ");
}

TEST_F(WorldTest, EngineSceneReplacesEveryObject) {
  world.register_scene("Two", [](World& w) { w.create("InTwo"); });
  world.create("Old");
  world.load_scene("Two");  // outside a frame: at once
  EXPECT_EQ(world.find("Old"), nullptr);
  EXPECT_NE(world.find("InTwo"), nullptr);
  EXPECT_EQ(world.scene_name(), "Two");
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(0, 7);
    EXPECT_EQ(x, b.range(0, 7));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 7);
    // Single draws from different seeds may well agree, so one difference in 1000 rounds is
    // enough.
    differs |= x != c.range(0, 7);
    float v = a.value();
    // These results are dropped, but the calls must stay: b has to make the same calls in the same
    // order as a for their later draws to match.
    b.value();
    c.value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.range(5, 5), 5);  // empty range
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(WorldDestroyTest, ChildAndAncestorDestroyedInOneFrameInEitherOrder) {
  for (bool child_first : {true, false}) {
    World world{1};
    Object& screen = world.create("Screen");
    Object& middle = world.create("Middle", &screen);
    Object& leaf = world.create("Leaf", &middle);
    Object& keep = world.create("Keep");
    struct Doomer : Behaviour {
      std::vector<ObjectRef> doomed;
      void update() override {
        // Handles stay filled until the end of the frame, so with the screen first the leaf is
        // still reached here and is doomed twice, once through its ancestor and once by itself.
        for (auto& d : doomed)
          if (Object* o = d.get()) world().destroy(*o);
      }
    };
    auto& d = keep.add<Doomer>();
    if (child_first) {
      d.doomed = {ObjectRef(leaf), ObjectRef(screen)};
    } else {
      d.doomed = {ObjectRef(screen), ObjectRef(leaf)};
    }
    world.step(1.0 / 60.0);
    EXPECT_EQ(world.find("Leaf"), nullptr);
    EXPECT_EQ(world.find("Middle"), nullptr);
    EXPECT_EQ(world.find("Screen"), nullptr);
    EXPECT_NE(world.find("Keep"), nullptr);
    // Only Keep is left. The count shows that the leaf, doomed by two routes, was removed exactly
    // once.
    EXPECT_EQ(world.object_count(), 1u);
  }
}

}  // namespace
}  // namespace vx
