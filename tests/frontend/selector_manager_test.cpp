// The squad selection on the real pregame screen.
#include "frontend/selector_manager.hpp"

#include <gtest/gtest.h>

#include "content/application.hpp"
#include "platform/audio.hpp"
#include "platform/item_selector.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

// Drives the squad selection through the whole application and, at the end, through a bare
// carousel without it. Each fixture test sets the static TheVariables first, then opens the
// pregame screen, which reads them, and then acts by keys, pointer, taps or direct calls. Results
// are read back from the selector, the scene objects, TheVariables and the store. Time moves only
// through world.step, so delays and glides are counted in exact frames.
constexpr double kFrame = 1.0 / 60.0;

class SelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TheVariables is static and outlives a test, while world and store are built anew for each
    // one. Without this reset a trooper or squad set by one test would leak into the next.
    reset_the_variables();
    start_application(world, store);
    run(1.05);
  }
  void open_pregame() {
    world.find("SceneController")->get<SceneController>()->PregameScene();
    world.step(kFrame);  // the screen's first frame
  }
  // Rounds to the nearest whole frame: 0.38 s is 22.8 frames and runs 23, 0.04 s is 2.4 and runs
  // 2.
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Dereferences the lookup unchecked, so the pregame screen must be open before this is called.
  SelectorManager& selector() { return *world.find("Carousel")->get<SelectorManager>(); }
  std::string text(const char* name) { return world.find(name)->get<Text>()->text; }
  // All keys go down before the single step, so one frame sees them together. The release gets no
  // frame of its own.
  void press_keys(std::initializer_list<Key> keys) {
    for (Key k : keys) world.input().set_key(k, true);
    world.step(kFrame);
    for (Key k : keys) world.input().set_key(k, false);
  }

  World world{1};
  MemoryStore store;
};

TEST_F(SelectorTest, OpensAtTheRecordedTrooperWithTheDefaultSquad) {
  // These must be set before open_pregame, because the screen takes its opening state from them.
  TheVariables::trooper = 5;
  TheVariables::squad = {7, 7, 7};
  TheVariables::trooperscore[5] = 12;
  open_pregame();
  EXPECT_EQ(selector().IndexSelected, 5);
  EXPECT_FLOAT_EQ(selector().angle, 45);
  // Eight items share the full turn, 360 / 8 = 45 degrees each, so item 5 stands at 5 x 45 = 225.
  EXPECT_NEAR(world.find("Carousel")->local_rotation().euler_angles().y, 225, 1e-3);
  // The squad of sevens set above is replaced on opening, not kept.
  EXPECT_EQ(TheVariables::squad, (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(TheVariables::squadstatus, (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(text("ItemData3"), "Max Killed: 12");
  EXPECT_EQ(text("ItemData"), "Zoe Imre");
}

TEST_F(SelectorTest, ArrowKeysClampAtBothEndsAndHideTheArrows) {
  TheVariables::trooper = 0;
  open_pregame();
  EXPECT_EQ(world.find("LeftBtn"), nullptr);
  press_keys({Key::Left});
  EXPECT_EQ(selector().IndexSelected, 0);
  press_keys({Key::Down});
  EXPECT_EQ(selector().IndexSelected, 0);
  EXPECT_EQ(text("ItemData3"), " ");
  press_keys({Key::Right, Key::Up});  // both in one frame: two steps
  EXPECT_EQ(selector().IndexSelected, 2);
  EXPECT_EQ(TheVariables::trooper, 2);
  EXPECT_NE(world.find("LeftBtn"), nullptr);
  // From 2, five presses reach the last index, 7. The other three must change nothing.
  for (int i = 0; i < 8; ++i) press_keys({Key::Right});
  EXPECT_EQ(selector().IndexSelected, 7);
  EXPECT_EQ(world.find("RightBtn"), nullptr);
}

TEST_F(SelectorTest, CarouselTravelsStopsUnderAHeldPointerAndSettles) {
  TheVariables::trooper = 0;
  open_pregame();
  selector().GoingRight();
  // The pointer goes down before any frame has run, so the carousel has a target but has not yet
  // moved. It must still be at 0 after 30 frames, with the move pending.
  world.input().set_pointer({640, 360}, true);
  run(0.5);
  EXPECT_NEAR(world.find("Carousel")->local_rotation().euler_angles().y, 0, 1e-3);
  EXPECT_TRUE(selector().pressed);
  world.input().set_pointer({640, 360}, false);
  run(3);
  EXPECT_FALSE(selector().pressed);
  EXPECT_NEAR(world.find("Carousel")->local_rotation().euler_angles().y, 45, 1e-3);
}

TEST_F(SelectorTest, SelectingFillsOnlyTheReceivingSlot) {
  TheVariables::trooper = 3;
  open_pregame();
  // Squadspot2 and Squadspot3 choose the slot that the next SelectSquad fills. The same trooper
  // may stand in two slots, and slot 1 keeps its opening 0.
  selector().Squadspot2();
  selector().SelectSquad();
  selector().Squadspot3();
  selector().SelectSquad();
  EXPECT_EQ(TheVariables::squad, (std::array<int, 3>{0, 3, 3}));
  // Sprite names count from one: trooper 3 shows "Squad4".
  EXPECT_EQ(world.find("Squadicon3")->get<Image>()->sprite, "Squad4");
  EXPECT_EQ(world.find("Squadiconstatus3")->get<Image>()->sprite, "PlayerSelected");
  EXPECT_EQ(world.find("Squadiconstatus1")->get<Image>()->sprite, "PlayerActive");
}

TEST_F(SelectorTest, LaunchStoresThePregameSettingsThenOpensTheBattle) {
  TheVariables::trooper = 4;
  TheVariables::shotside = "L";
  open_pregame();
  std::size_t before = store.write_order().size();
  tap_control(*world.find("MainBtn")->get<Widget>());
  EXPECT_EQ(store.get_int("VX_trooper"), 4);
  EXPECT_EQ(store.get_string("VX_shotside"), "L");
  EXPECT_EQ(store.write_order().size(), before);  // first run wrote these keys already
  // Holds when the key is absent and also when it is stored as 0.
  EXPECT_FALSE(store.has("VX_Squad1") && store.get_int("VX_Squad1") != 0);
  // The battle opens between frame 23 and frame 25 after the tap, which brackets a delay of about
  // 0.4 s.
  run(0.38);
  EXPECT_EQ(TheVariables::currentscene, "pregame");
  run(0.04);
  EXPECT_EQ(TheVariables::currentscene, "game");
}

TEST_F(SelectorTest, BackClicksStoresNothingAndOpensTheMenuAfterPointSevenFive) {
  open_pregame();
  AudioSource& click = *world.find("MainBtn")->get<AudioSource>();
  // Counted before the tap, so that only the tap's own click makes the difference.
  const std::uint32_t clicks = click.play_count();
  // Changed in memory only. The store must still hold "R" at the end, which shows that going back
  // saves nothing.
  TheVariables::shotside = "L";
  const std::size_t writes = store.write_order().size();
  tap_control(*world.find("BackBtn")->get<Widget>());
  EXPECT_EQ(click.play_count(), clicks + 1);
  EXPECT_NE(world.find("LoadingTxt"), nullptr);
  run(0.72);
  EXPECT_EQ(TheVariables::currentscene, "pregame");
  run(0.05);
  EXPECT_EQ(TheVariables::currentscene, "main");
  EXPECT_EQ(store.write_order().size(), writes);
  EXPECT_EQ(store.get_string("VX_shotside"), "R");
}

// A carousel on a line, built bare: eight items half a radius apart.
struct LineCarousel {
  World world{1};
  Object* root = nullptr;
  SelectorManager* selector = nullptr;

  explicit LineCarousel(int first_item) {
    root = &world.create("Carousel");
    auto& layout = root->add<ItemSelectorLayout>();
    layout.kind = ItemSelectorLayout::Kind::line;
    layout.radius = 4;
    layout.line_direction = {1, 0, 0};
    for (int i = 0; i < 8; ++i) layout.items.emplace_back(world.create("Item", root));
    selector = &root->add<SelectorManager>();
    // Set after the component is added but before the first step, which is when the opening item
    // is worked out.
    selector->FirstItem = first_item;
    selector->SelectionSpeed = 6;
    world.set_fixed_delta(0.02f);
    world.step(kFrame);
  }
};

TEST(SelectorLineTest, OpensAtTheFirstItemWrappedAndGlidesByTheFixedStep) {
  reset_the_variables();
  TheVariables::currentscene = "main";  // not opened by the switcher: the designers' item
  LineCarousel c(11);
  EXPECT_FLOAT_EQ(c.selector->distance, 2);
  EXPECT_EQ(c.selector->IndexSelected, 2);  // (11 - 1) mod 8
  // Item 2 at a spacing of 2 puts the root at -2 x 2 = -4, bringing that item to the origin.
  EXPECT_FLOAT_EQ(c.root->local_position().x, -4);
  EXPECT_FALSE(c.selector->pressed);

  c.selector->GoingRight();
  c.world.step(kFrame);
  // One step covers fixed step x speed = 0.12 of the way, whatever the frame time.
  EXPECT_NEAR(c.root->local_position().x, -4.24f, 1e-5f);
  EXPECT_TRUE(c.selector->pressed);
  // The limit of 120 frames makes a carousel that never settles fail instead of hanging the test.
  for (int i = 0; i < 120 && c.selector->pressed; ++i) c.world.step(kFrame);
  EXPECT_FALSE(c.selector->pressed);
  // An exact comparison: the glide has to finish on the target, -3 x 2, and not merely close to
  // it.
  EXPECT_EQ(c.root->local_position().x, -6);
  EXPECT_EQ(TheVariables::trooper, 3);
}

TEST(SelectorLineTest, TheSwitcherOpensItAtTheRecordedTrooper) {
  reset_the_variables();
  TheVariables::currentscene = "pregame";
  TheVariables::trooper = 6;
  LineCarousel c(1);
  // FirstItem counts from one, so trooper 6 replaces the given 1 with 7, and the root goes to -6 x
  // 2 = -12.
  EXPECT_EQ(c.selector->FirstItem, 7);
  EXPECT_EQ(c.selector->IndexSelected, 6);
  EXPECT_FLOAT_EQ(c.root->local_position().x, -12);
}

}  // namespace
}  // namespace vx
