/*
 * Runs a timed tutorial overlay. Creation hides every widget, then a sequence started in start
 * shows the left half's hint, the right half's hint and at last the header, play button and
 * toggle. The shooting-side setting decides which hint goes to which half, and pressing play
 * writes the shared battle status.
 */
#include "frontend/guide_control.hpp"

#include "platform/audio.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx {
namespace {

struct Half {
  const char* icon;
  const char* verb;
  const char* explanation;
};
constexpr Half kMove{"cursor_move", "Drag", "this side to move"};
constexpr Half kShoot{"cursor_crosshair_activated", "Touch",
                      "this side to shoot, and hold to keep shooting"};

template <class W>
void enable(const Ref<W>& widget, bool on) {
  if (W* w = widget.get()) w->enabled = on;
}

void show(const ObjectRef& o, bool on) {
  if (Object* obj = o.get()) obj->set_active(on);
}

void fill(const Ref<Image>& icon, const Ref<Text>& verb, const Ref<Text>& text, const Half& h) {
  if (Image* i = icon.get()) {
    i->sprite = h.icon;
    i->enabled = true;
  }
  if (Text* t = verb.get()) {
    t->text = h.verb;
    t->enabled = true;
  }
  if (Text* t = text.get()) {
    t->text = h.explanation;
    t->enabled = true;
  }
}

}  // namespace

const Operations& GuideControl::operations() const {
  static const Operations ops =
      Operations::of<GuideControl>("GuideControl", {{"goplay", &GuideControl::goplay}});
  return ops;
}

// Reveal only switches things on as it reaches them, so a widget left enabled here would be
// visible too early.
void GuideControl::created() {
  enable(Keystxt, false);
  enable(Righttxt1, false);
  enable(Righttxt2, false);
  enable(Rightimg, false);
  enable(Righticon, false);
  enable(Lefttxt1, false);
  enable(Lefttxt2, false);
  enable(Leftimg, false);
  enable(Lefticon, false);
  show(Playbtn, false);
  show(GuideChk, false);
  show(GuideHdr, false);
}

void GuideControl::start() { start_sequence(Reveal()); }

// Counted from the start, the left hint appears at 1 s, the right one at 3 s and the controls at 5
// s.
Sequence GuideControl::Reveal() {
  co_await wait(1);
  enable(Leftimg, true);
  // When right_shoots is true the left half gets kMove and later the right half gets kShoot; when
  // false the two are swapped.
  fill(Lefticon, Lefttxt1, Lefttxt2,
       thumbstick_roles(TheVariables::shotside).right_shoots ? kMove : kShoot);
  co_await wait(2);
  // Only Leftimg goes off; the left icon and texts stay on, so both hints can be read together at
  // the end.
  enable(Leftimg, false);
  enable(Rightimg, true);
  fill(Righticon, Righttxt1, Righttxt2,
       thumbstick_roles(TheVariables::shotside).right_shoots ? kShoot : kMove);
  co_await wait(2);
  enable(Rightimg, false);
  // The keyboard hint only where a keyboard is at hand.
  if (world().desktop_platform) enable(Keystxt, true);
  show(GuideHdr, true);
  show(Playbtn, true);
  show(GuideChk, true);
}

void GuideControl::goplay() {
  if (Object* o = world().find("ButtonSound"))
    if (auto* click = o->get<AudioSource>()) click->play();
  TheVariables::status = battle_status::kLoading;
}

}  // namespace vx
