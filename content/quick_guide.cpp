/*
 * Builds the quick guide overlay and the toggle that goes with it. A GuideControl on the overlay's
 * root receives references to the pictures, texts and controls, and answers the Play button. The
 * icons and the four texts of the halves start empty, so their content has to be set later through
 * those references.
 */
#include "content/quick_guide.hpp"

#include "content/ui_kit.hpp"
#include "frontend/guide_ck.hpp"
#include "frontend/guide_control.hpp"
#include "platform/audio.hpp"
#include "platform/world.hpp"

namespace vx {

// The GuideCk behaviour sits on the toggle's own object and the toggle is bound to that same
// object, so several toggles can exist side by side without outside wiring.
Object& build_guide_toggle(Object& parent, float anchor_x, float anchor_y) {
  World& w = parent.world();
  Object& o = w.create("GuideCk", &parent);
  auto& toggle = o.add<Toggle>();
  toggle.place({anchor_x, anchor_y}, {260, 44});
  o.add<GuideCk>();
  toggle.bind(o, "GuideCk", "ChangeGuideCk");
  Object& label = w.create("GuideCkLabel", &o);
  auto& t = label.add<Text>();
  t.stretch();
  t.text = "Show the quick guide";
  t.font_size = 20;
  return o;
}

Object& build_quick_guide(Object& parent) {
  World& w = parent.world();
  Object& root =
      ui::panel(parent, "QuickGuide", {0.5f, 0.5f}, {1280, 720}, {}, {0.02f, 0.03f, 0.06f, 0.72f});
  // Replaces the fixed 1280 by 720 rectangle given above, so that the dark backdrop follows the
  // size of its parent.
  root.get<Image>()->stretch();
  auto& guide = root.add<GuideControl>();

  // On a width of 1280 the halves are centred at 320 and 960; at 620 wide they cover 10 to 630 and
  // 650 to 1270, leaving a gap of 20.
  guide.Leftimg = Ref<Image>(
      ui::panel(root, "GuideLeftImg", {0.25f, 0.5f}, {620, 700}, {}, {0.3f, 0.6f, 1, 0.25f})
          .get<Image>());
  guide.Rightimg = Ref<Image>(
      ui::panel(root, "GuideRightImg", {0.75f, 0.5f}, {620, 700}, {}, {1, 0.4f, 0.3f, 0.25f})
          .get<Image>());
  guide.Lefticon = Ref<Image>(ui::image(root, "GuideLeftIcon", "", {0.25f, 0.4f}, {120, 120}));
  guide.Righticon = Ref<Image>(ui::image(root, "GuideRightIcon", "", {0.75f, 0.4f}, {120, 120}));
  guide.Lefttxt1 =
      Ref<Text>(ui::text(root, "GuideLeftTxt1", "", {0.25f, 0.55f}, {500, 50}, {}, 40));
  guide.Lefttxt2 =
      Ref<Text>(ui::text(root, "GuideLeftTxt2", "", {0.25f, 0.63f}, {560, 40}, {}, 22));
  guide.Righttxt1 =
      Ref<Text>(ui::text(root, "GuideRightTxt1", "", {0.75f, 0.55f}, {500, 50}, {}, 40));
  guide.Righttxt2 =
      Ref<Text>(ui::text(root, "GuideRightTxt2", "", {0.75f, 0.63f}, {560, 40}, {}, 22));
  guide.Keystxt = Ref<Text>(ui::text(root, "GuideKeysTxt",
                                     "Keys: arrows or WASD move and turn, left Ctrl fires",
                                     {0.5f, 0.76f}, {900, 36}, {}, 20));
  Text& header = ui::text(root, "GuideHdr", "Quick Guide", {0.5f, 0.12f}, {600, 60}, {}, 44);
  guide.GuideHdr = ObjectRef(header.object());
  Button& play = ui::button(root, "GuidePlayBtn", "Play", {0.5f, 0.88f}, {240, 64});
  play.normal_color = {0.75f, 0.45f, 0.1f, 0.95f};
  play.bind(root, "GuideControl", "goplay");
  guide.Playbtn = ObjectRef(play.object());
  guide.GuideChk = ObjectRef(build_guide_toggle(root, 0.85f, 0.88f));
  // The lookup goes by name through the world, so an existing ButtonSound is reused and no second
  // object of that name is made.
  if (w.find("ButtonSound") == nullptr) {
    Object& sound = w.create("ButtonSound", &root);
    sound.add<AudioSource>().clip = "click";
  }
  return root;
}

}  // namespace vx
