#pragma once
// The squad selection: the roster carousel, the three squad slots, and the
// controls that store the pregame settings and open the battle or go back.

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/item_selector.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class SelectorManager : public Behaviour {
 public:
  // Designers' values.
  float SelectionSpeed = 6;
  float RotationItem = 3;
  bool RotateItem = true;
  Vec3 RotationVector{0, 1, 0};
  int FirstItem = 1;
  ObjectRef loadingtxt;
  ObjectRef leftbutton, rightbutton;
  ObjectRef Squadicon1, Squadicon2, Squadicon3;
  ObjectRef Squadiconstatus1, Squadiconstatus2, Squadiconstatus3;

  // Filled by the behaviour.
  Ref<ItemSelectorLayout> circleS;
  std::vector<ObjectRef> Items;
  Vec3 linear{};
  float angle = 0;
  float distance = 0;
  int IndexSelected = 0;
  Ref<Text> ItemData, ItemData1, ItemData2, ItemData3;
  Ref<ItemDescriptor> current;
  bool pressed = false;
  int squadspotselected = 0;

  void start() override;
  void update() override;
  const Operations& operations() const override;

  void GoingLeft();
  void GoingRight();
  void Pressed(bool next);
  void Squadspot1();
  void Squadspot2();
  void Squadspot3();
  void SelectSquad();
  void LoadingGame();
  void LoadingMain();
  void UpdateValues();
  void Selector();
  void TurnTableItem(int index);
  void savepregame();
  void ChangeToGame();
  void ChangeToMain();

 private:
  void mark_slot(int slot);
  void play_click();
  bool ring() const;
};

}  // namespace vx
