#pragma once
// The pair of shooting-side buttons on the pregame screen: the chosen side
// is drawn dark red with a white caption, the other light grey with black.

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class HandGrp : public Behaviour {
 public:
  Ref<Button> button1;  // left: "L"
  Ref<Text> text1;
  Ref<Button> button2;  // right: "R"
  Ref<Text> text2;
  ColorBlock PrimaryColors;
  ColorBlock SecondaryColors;

  void start() override;
  const Operations& operations() const override;

  void pressbutton1();
  void pressbutton2();

 private:
  void choose(bool left);
};

// An 8-bit colour as the widgets use it.
Color rgba8(int r, int g, int b, int a = 255);

}  // namespace vx
