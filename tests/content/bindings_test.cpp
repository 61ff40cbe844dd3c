// Controls name the operations they run by text, so a misspelt name would
// only show when a player taps the control. These tests open every screen
// the switcher holds and build every template the content makes, and
// resolve each control's bindings against the operation tables of the
// behaviours they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/pause_btn.hpp"
#include "content/application.hpp"
#include "content/drovaks.hpp"
#include "content/pickups.hpp"
#include "content/projectiles.hpp"
#include "content/troopers.hpp"
#include "platform/behaviour.hpp"
#include "platform/memory_store.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Why `action` would not run, or "" when it resolves: the same lookup a tap
// makes (the first behaviour of that class on the target, then its table).
std::string unresolved(const UiAction& action) {
  const Object* target = action.target.get();
  if (target == nullptr) return "its target object is gone";
  const Behaviour* behaviour = find_behaviour(*target, action.class_name);
  if (behaviour == nullptr) return "no " + action.class_name + " on " + target->name;
  if (behaviour->operations().index_of(action.operation) < 0)
    return action.class_name + " has no operation " + action.operation;
  return "";
}

// Every binding of every control on `objects` that would not run, one line each.
std::vector<std::string> unresolved_bindings(const std::vector<Object*>& objects) {
  std::vector<std::string> faults;
  auto check = [&](const Object& control, const std::vector<UiAction>& actions) {
    for (const UiAction& action : actions) {
      std::string why = unresolved(action);
      if (!why.empty()) faults.push_back(control.name + " -> " + action.label() + ": " + why);
    }
  };
  for (const Object* o : objects) {
    if (o->destroy_pending()) continue;
    std::vector<Button*> buttons;
    o->get_all<Button>(buttons);
    for (const Button* b : buttons) check(*o, b->on_click);
    std::vector<Toggle*> toggles;
    o->get_all<Toggle>(toggles);
    for (const Toggle* t : toggles) check(*o, t->on_value_changed);
  }
  return faults;
}

int count_bindings(const std::vector<Object*>& objects) {
  int n = 0;
  for (const Object* o : objects) {
    std::vector<Button*> buttons;
    o->get_all<Button>(buttons);
    for (const Button* b : buttons) n += static_cast<int>(b->on_click.size());
    std::vector<Toggle*> toggles;
    o->get_all<Toggle>(toggles);
    for (const Toggle* t : toggles) n += static_cast<int>(t->on_value_changed.size());
  }
  return n;
}

// `root` and everything under it, inactive parts too.
std::vector<Object*> hierarchy(Object& root) {
  std::vector<Object*> all{&root};
  for (std::size_t i = 0; i < all.size(); ++i)
    for (Object* child : all[i]->children()) all.push_back(child);
  return all;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

class BindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
    for (int i = 0; i < 66; ++i) world.step(kFrame);  // past the entrance
    ASSERT_EQ(world.scene_name(), "Vantorix");
  }
  SceneController& switcher() { return *world.find("SceneController")->get<SceneController>(); }

  World world{1};
  MemoryStore store;
};

TEST_F(BindingsTest, EveryControlOfEveryScreenRunsAnOperationItsTargetHas) {
  struct Screen {
    void (SceneController::*open)();
    const char* tag;
  };
  const Screen screens[] = {{&SceneController::MainScene, "Main"},
                            {&SceneController::PregameScene, "Pregame"},
                            {&SceneController::GameScene, "Game"},
                            {&SceneController::IntroScene, "Intro"},
                            {&SceneController::AuthorScene, "Author"}};
  for (const Screen& s : screens) {
    (switcher().*s.open)();
    world.step(kFrame);
    Object* root = world.find_with_tag(s.tag);
    ASSERT_NE(root, nullptr) << s.tag;
    // A screen without bindings would make this test pass for nothing.
    EXPECT_GT(count_bindings(hierarchy(*root)), 0) << s.tag;
    // The whole world: a screen may also place controls outside its root.
    std::vector<std::string> faults = unresolved_bindings(world.objects());
    EXPECT_TRUE(faults.empty()) << s.tag << " screen:" << joined(faults);
  }
}

TEST_F(BindingsTest, EveryControlOfEveryTemplateRunsAnOperationItsTargetHas) {
  // Templates are built inside the battle, where their behaviours find what
  // they look for when they are made.
  switcher().GameScene();
  world.step(kFrame);
  std::vector<Prefab> templates = {squad_bullet_template(),
                                   squad_laser_template(),
                                   squad_rocket_template(),
                                   marine_bullet_template(),
                                   marine_explosion_template(),
                                   marine_explosion_template2(),
                                   health_pickup(),
                                   health_charge_pickup(),
                                   shield_pickup(),
                                   speed_pickup(),
                                   laser_pickup(),
                                   rocket_pickup(),
                                   ghost_pickup()};
  for (const Prefab& trooper : trooper_templates()) templates.push_back(trooper);
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (const Prefab& drovak : drovak_templates(quadrant)) templates.push_back(drovak);
  for (const Prefab& t : templates) {
    ASSERT_TRUE(t) << t.name;
    Object& copy = world.instantiate(t, Vec3{-50, 0, -50}, Quat{});
    std::vector<std::string> faults = unresolved_bindings(hierarchy(copy));
    EXPECT_TRUE(faults.empty()) << t.name << " template:" << joined(faults);
    world.destroy(copy);
    world.step(kFrame);
  }
}

TEST_F(BindingsTest, AMisspeltOperationOrClassIsReported) {
  Object& target = world.create("PauseTarget");
  target.add<PauseBtn>();
  Object& control = world.create("Control", &target);
  auto& button = control.add<Button>();
  button.bind(target, "PauseBtn", "PausingGame");
  button.bind(target, "PauseBtn", "PauseGame");
  button.bind(target, "PausBtn", "PausingGame");
  std::vector<std::string> faults = unresolved_bindings(hierarchy(target));
  ASSERT_EQ(faults.size(), 2u) << joined(faults);
  EXPECT_EQ(faults[0], "Control -> PauseBtn.PauseGame: PauseBtn has no operation PauseGame");
  EXPECT_EQ(faults[1], "Control -> PausBtn.PausingGame: no PausBtn on PauseTarget");
}

}  // namespace
}  // namespace vx
