/*
 * Runs the trooper selection screen. Buttons and arrow keys change IndexSelected, and UpdateValues
 * clamps it, refreshes the texts and arrows, copies it to the shared trooper setting and raises
 * the pressed flag. While that flag is up, Selector eases the ring or line toward the chosen item
 * each frame and lowers it on arrival. Squad picks go straight into the shared squad array.
 * Leaving works through a delayed call that reaches the scene controller, and the way into the
 * game stores the settings first.
 */
#include "frontend/selector_manager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

void set_sprite(const ObjectRef& holder, const std::string& sprite) {
  if (Object* o = holder.get())
    if (auto* img = o->get<Image>()) img->sprite = sprite;
}

void show(const ObjectRef& o, bool visible) {
  if (Object* obj = o.get()) obj->set_active(visible);
}

Ref<Text> text_named(World& w, const char* name) {
  Object* o = w.find(name);
  return Ref<Text>(o != nullptr ? o->get<Text>() : nullptr);
}

}  // namespace

const Operations& SelectorManager::operations() const {
  static const Operations ops = Operations::of<SelectorManager>(
      "SelectorManager", {{"GoingLeft", &SelectorManager::GoingLeft},
                          {"GoingRight", &SelectorManager::GoingRight},
                          {"Squadspot1", &SelectorManager::Squadspot1},
                          {"Squadspot2", &SelectorManager::Squadspot2},
                          {"Squadspot3", &SelectorManager::Squadspot3},
                          {"SelectSquad", &SelectorManager::SelectSquad},
                          {"LoadingGame", &SelectorManager::LoadingGame},
                          {"LoadingMain", &SelectorManager::LoadingMain},
                          {"UpdateValues", &SelectorManager::UpdateValues},
                          {"Selector", &SelectorManager::Selector},
                          {"savepregame", &SelectorManager::savepregame},
                          {"ChangeToGame", &SelectorManager::ChangeToGame},
                          {"ChangeToMain", &SelectorManager::ChangeToMain}});
  return ops;
}

// A missing layout counts as a ring, so the callers take the rotating path without needing a
// layout.
bool SelectorManager::ring() const {
  const ItemSelectorLayout* layout = circleS.get();
  return layout == nullptr || layout->kind == ItemSelectorLayout::Kind::ring;
}

void SelectorManager::start() {
  world().set_time_scale(1);
  circleS = Ref<ItemSelectorLayout>(object().get<ItemSelectorLayout>());
  ItemSelectorLayout* layout = circleS.get();
  if (layout != nullptr) {
    Items = layout->items;
    linear = layout->line_direction;
  }
  int children = static_cast<int>(object().children().size());
  // Integer division gives whole degrees: 8 children are 45 apart. The check avoids dividing by
  // zero when there are no children.
  if (children >= 1) angle = static_cast<float>(360 / children);
  distance = layout != nullptr ? layout->radius * 0.5f : 0;
  show(loadingtxt, false);
  show(leftbutton, false);
  ItemData = text_named(world(), "ItemData");
  ItemData1 = text_named(world(), "ItemData1");
  ItemData2 = text_named(world(), "ItemData2");
  ItemData3 = text_named(world(), "ItemData3");
  if (layout != nullptr) layout->enabled = false;

  if (TheVariables::currentscene == "pregame") {
    // FirstItem counts from one and IndexSelected from zero. Trooper 2 gives FirstItem 3, and with
    // 45 degrees per item the ring starts at a yaw of 90.
    FirstItem = TheVariables::trooper + 1;
    IndexSelected = TheVariables::trooper;
  }
  if (ring()) {
    object().set_local_rotation(Quat::yaw(angle * static_cast<float>(FirstItem - 1)));
  } else if (children > 0) {
    IndexSelected = (FirstItem - 1) % children;
    // The factor is negative because the holder moves, not the item: for index 2 it shifts back by
    // two spacings, which brings that item to the front position.
    object().set_local_position(linear * (distance * static_cast<float>(-IndexSelected)));
  }
  squadspotselected = 0;
  set_sprite(Squadicon3, "Squad1");
  // The squad begins with the same picks each time the screen starts. Slot three holds index 0,
  // which matches the "Squad1" icon set above, since sprite names count from one.
  TheVariables::squad = {0, 1, 0};
  TheVariables::squadstatus = {1, 1, 1};
  UpdateValues();
}

// Every change of IndexSelected has to be followed by this call, which brings the index back into
// range and sets off the movement.
void SelectorManager::UpdateValues() {
  pressed = true;
  int count = static_cast<int>(Items.size());
  // The order of the two checks matters: with no items the first one yields -1 and the second
  // lifts it to 0. Stepping past either end stays on the end item instead of wrapping round.
  if (IndexSelected >= count) IndexSelected = count - 1;
  if (IndexSelected < 0) IndexSelected = 0;
  Object* item = count > 0 ? Items[static_cast<std::size_t>(IndexSelected)].get() : nullptr;
  current = Ref<ItemDescriptor>(item != nullptr ? item->get<ItemDescriptor>() : nullptr);
  if (ItemDescriptor* d = current.get()) {
    if (Text* t = ItemData.get()) t->text = d->text1;
    if (Text* t = ItemData1.get()) t->text = d->text2;
    if (Text* t = ItemData2.get()) t->text = d->text3;
  }
  if (Text* t = ItemData3.get()) {
    // The clamp keeps the score lookup within 0 to 7 even when there are more items than that. A
    // best score of 0 is shown as a blank.
    int best =
        TheVariables::trooperscore[static_cast<std::size_t>(std::clamp(IndexSelected, 0, 7))];
    t->text = best >= 1 ? "Max Killed: " + std::to_string(best) : " ";
  }
  // The arrow that would lead past an end is hidden: the left one at index 0, the right one at
  // index 7.
  if (IndexSelected == 0) {
    show(leftbutton, false);
    show(rightbutton, true);
  } else {
    show(leftbutton, true);
    show(rightbutton, IndexSelected != 7);
  }
  TheVariables::trooper = IndexSelected;
}

void SelectorManager::update() {
  // The movement runs before the keys are read, so a key pressed in this frame starts moving the
  // selector in the next one.
  Selector();
  if (RotateItem) TurnTableItem(IndexSelected);
  const Input& in = world().input();
  if (in.key_pressed(Key::Left)) GoingLeft();
  if (in.key_pressed(Key::Right)) GoingRight();
  if (in.key_pressed(Key::Up)) GoingRight();
  if (in.key_pressed(Key::Down)) GoingLeft();
}

void SelectorManager::Selector() {
  // Movement waits while the pointer is held down, and with pressed cleared an idle frame ends
  // here.
  if (!pressed || world().input().pointer_down()) return;
  if (!ring()) {
    Vec3 target = linear * (distance * static_cast<float>(-IndexSelected));
    Vec3 p = object().local_position();
    // The share of the remaining way covered in this step: a speed of 5 with a step of 0.02 s
    // gives 0.1. The upper limit of 1 prevents overshooting the target.
    float f = std::clamp(world().time().fixed_delta * SelectionSpeed, 0.0f, 1.0f);
    Vec3 next = p + (target - p) * f;
    object().set_local_position(next);
    Vec3 d = next - target;
    // Steps that cover only a share of the gap shrink without ever closing it, so within 0.05 on
    // all three axes the holder is put exactly on target and the movement ends.
    if (std::fabs(d.x) < 0.05f && std::fabs(d.y) < 0.05f && std::fabs(d.z) < 0.05f) {
      object().set_local_position(target);
      pressed = false;
    }
    return;
  }
  float target_yaw = angle * static_cast<float>(IndexSelected);
  Quat target = Quat::yaw(target_yaw);
  Quat q = object().local_rotation();
  float t = std::clamp(world().time().delta * SelectionSpeed, 0.0f, 1.0f);
  // Normalised linear interpolation along the shorter arc.
  float dotq = q.x * target.x + q.y * target.y + q.z * target.z + q.w * target.w;
  // A quaternion and its negation describe the same rotation. A negative dot product means the
  // negated target is nearer, and blending without the flip would take the long way round.
  float sign = dotq < 0 ? -1.0f : 1.0f;
  Quat mixed{q.x + (target.x * sign - q.x) * t, q.y + (target.y * sign - q.y) * t,
             q.z + (target.z * sign - q.z) * t, q.w + (target.w * sign - q.w) * t};
  object().set_local_rotation(mixed.normalized());
  if (std::fabs(object().local_rotation().euler_angles().y - target_yaw) < 0.05f) {
    object().set_local_rotation(target);
    pressed = false;
  }
}

void SelectorManager::TurnTableItem(int index) {
  if (index < 0 || index >= static_cast<int>(Items.size())) return;
  Object* item = Items[static_cast<std::size_t>(index)].get();
  if (item == nullptr) return;
  auto* d = item->get<ItemDescriptor>();
  if (d == nullptr || !d->model) return;
  Vec3 pivot = d->model_center();
  // The turn per second is ten times RotationItem; a value of 3 with a frame of 0.02 s gives an
  // angle of 0.6.
  Quat turn = Quat::axis_angle(RotationVector, RotationItem * world().time().delta * 10);
  // The position is turned about the model's centre along with the orientation. With the
  // orientation alone, a model whose origin is off centre would swing round instead of spinning in
  // place.
  item->set_position(pivot + turn * (item->position() - pivot));
  item->set_rotation(turn * item->rotation());
}

void SelectorManager::GoingLeft() {
  // This can reach -1 for a moment; UpdateValues lifts it back to 0.
  --IndexSelected;
  UpdateValues();
}

void SelectorManager::GoingRight() {
  ++IndexSelected;
  UpdateValues();
}

void SelectorManager::Pressed(bool next) {
  IndexSelected += next ? 1 : -1;
  UpdateValues();
}

// The slot must be 0, 1 or 2, because SelectSquad later uses it as an array index without
// checking.
void SelectorManager::mark_slot(int slot) {
  squadspotselected = slot;
  const ObjectRef* markers[3] = {&Squadiconstatus1, &Squadiconstatus2, &Squadiconstatus3};
  for (int k = 0; k < 3; ++k)
    set_sprite(*markers[k], k == slot ? "PlayerSelected" : "PlayerActive");
}

void SelectorManager::Squadspot1() { mark_slot(0); }
void SelectorManager::Squadspot2() { mark_slot(1); }
void SelectorManager::Squadspot3() { mark_slot(2); }

void SelectorManager::SelectSquad() {
  if (IndexSelected < 0 || IndexSelected > 7) return;
  const ObjectRef* icons[3] = {&Squadicon1, &Squadicon2, &Squadicon3};
  // Index 4 shows the sprite "Squad5", while the squad array below keeps the plain 4.
  set_sprite(*icons[squadspotselected], "Squad" + std::to_string(IndexSelected + 1));
  TheVariables::squad[static_cast<std::size_t>(squadspotselected)] = IndexSelected;
}

void SelectorManager::savepregame() {
  Store& store = world().store();
  StoreBatch batch(store);
  store.set_int("VX_guide", TheVariables::guide);
  store.set_string("VX_shotside", TheVariables::shotside);
  store.set_string("VX_gametype", TheVariables::gametype);
  store.set_int("VX_trooper", TheVariables::trooper);
}

void SelectorManager::play_click() {
  if (Object* o = world().find("MainBtn"))
    if (auto* click = o->get<AudioSource>()) click->play();
}

void SelectorManager::LoadingGame() {
  // Settings are stored before the delayed scene change is scheduled, so they are written by the
  // time the game scene is requested.
  savepregame();
  play_click();
  show(loadingtxt, true);
  invoke("ChangeToGame", 0.4);
}

// Unlike LoadingGame this does not call savepregame, so the chosen trooper stays in TheVariables
// without being stored here.
void SelectorManager::LoadingMain() {
  play_click();
  show(loadingtxt, true);
  invoke("ChangeToMain", 0.75);
}

void SelectorManager::ChangeToGame() {
  if (Object* o = world().find("SceneController"))
    if (auto* sc = o->get<SceneController>()) sc->GameScene();
}

void SelectorManager::ChangeToMain() {
  if (Object* o = world().find("SceneController"))
    if (auto* sc = o->get<SceneController>()) sc->MainScene();
}

}  // namespace vx
