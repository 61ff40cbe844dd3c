#pragma once
// The quick guide overlay of the battle screen: reveals which half of the
// screen moves and which shoots, then its header, play button and toggle.

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class GuideControl : public Behaviour {
 public:
  Ref<Image> Lefticon;
  Ref<Image> Leftimg;
  Ref<Text> Lefttxt1;
  Ref<Text> Lefttxt2;
  Ref<Image> Righticon;
  Ref<Image> Rightimg;
  Ref<Text> Righttxt1;
  Ref<Text> Righttxt2;
  Ref<Text> Keystxt;
  ObjectRef GuideHdr;
  ObjectRef Playbtn;
  ObjectRef GuideChk;

  void created() override;
  void start() override;
  const Operations& operations() const override;

  void goplay();
  Sequence Reveal();
};

}  // namespace vx
