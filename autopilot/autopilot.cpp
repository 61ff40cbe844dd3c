#include "autopilot/autopilot.hpp"

#include <array>

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace vx::autopilot {
namespace {

// A tap that leaves a screen is given time to do so (0.4 s and the switch).
constexpr std::uint64_t kLeaveFrames = 60;
constexpr std::uint64_t kLookFrames = 30;
// The squad it picks, by the names the carousel shows: the quickest feet
// and the fastest guns of the roster, as a few battles teach.
constexpr std::array<const char*, 3> kSquad = {"Zoe Imre", "Zoe Varga", "Zoe Kerrane"};

bool ended(const std::string& header) {
  return header == "Mission Complete" || header == "Mission Failure";
}

bool contains_word(const World& world, const char* name, const char* word) {
  const Object* o = world.find(name);
  const Text* t = o != nullptr ? o->get<Text>() : nullptr;
  if (t == nullptr) return false;
  std::string a = t->text, b = word;
  for (char& c : a) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (char& c : b) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return a.find(b) != std::string::npos;
}

}  // namespace

Autopilot::Autopilot(World& world, Mode mode, std::uint64_t seed)
    : world_(world), mode_(mode), random_(seed), hands_(world), tactics_(world, hands_) {}

std::uint64_t Autopilot::frame() const { return world_.time().frame; }

bool Autopilot::paced() const { return frame() >= next_tap_frame_; }

bool Autopilot::tap(const char* name, std::uint64_t pause) {
  if (!paced() || !hands_.tap(name)) return false;
  next_tap_frame_ = frame() + pause;
  return true;
}

void Autopilot::hand_back() {
  hands_.let_go();
  hands_.before_frame();
}

void Autopilot::before_frame() {
  hands_.before_frame();
  const Sight s = look(world_);
  // A screen is looked at a moment before anything on it is touched: in
  // the frame it is made it has not yet set itself up (a menu's question
  // is hidden only before its first frame), and no person is that quick.
  if (s.screen != screen_) {
    screen_ = s.screen;
    screen_since_ = frame();
  }
  if (frame() < screen_since_ + kLookFrames) return;
  if (s.screen != Screen::game) {
    if (in_battle_) hands_.let_go();
    in_battle_ = false;
  }
  if (s.screen != Screen::pregame) {
    slot_ = 0;
    slot_step_ = 0;
  }
  switch (s.screen) {
    case Screen::main:
      on_main(s);
      break;
    case Screen::pregame:
      on_pregame(s);
      break;
    case Screen::game:
      on_game(s);
      break;
    default:
      // The intro and the about screen are never opened; the entrance
      // opens the menu by itself.
      break;
  }
}

void Autopilot::on_main(const Sight&) {
  if (visible_control(world_, "ResumeBtn") != nullptr) {
    if (tap(resume_next_ ? "ResumeBtn" : "NewGameBtn", kLeaveFrames)) resume_next_ = false;
    return;
  }
  tap("PlayBtn", kLeaveFrames);
}

void Autopilot::on_pregame(const Sight&) {
  if (!paced()) return;
  if (slot_ >= static_cast<int>(kSquad.size())) {
    tap("MainBtn", kLeaveFrames);
    return;
  }
  if (slot_step_ == 0) {
    if (tap(("SquadSpotBtn" + std::to_string(slot_ + 1)).c_str())) slot_step_ = 1;
    return;
  }
  if (contains_word(world_, "ItemData", kSquad[static_cast<std::size_t>(slot_)])) {
    if (tap("SelectBtn")) {
      ++slot_;
      slot_step_ = 0;
    }
    return;
  }
  // Turn the carousel one way until its end, then the other way.
  const char* way = carousel_right_ ? "RightBtn" : "LeftBtn";
  if (visible_control(world_, way) == nullptr) {
    carousel_right_ = !carousel_right_;
    way = carousel_right_ ? "RightBtn" : "LeftBtn";
  }
  tap(way);
}

void Autopilot::on_game(const Sight& s) {
  if (!in_battle_) {
    in_battle_ = true;
    ended_seen_ = false;
    tactics_.forget();
    next_disturbance_ = frame() + 600;
  }
  if (s.popup_shown) {
    hands_.let_go();
    on_popup(s);
    return;
  }
  ended_seen_ = false;
  if (mode_ == Mode::soak && disturb(s)) return;
  if (s.large_map_open) {
    hands_.let_go();
    tap("CloseMapBtn");
    return;
  }
  if (visible_control(world_, "GuidePlayBtn") != nullptr) {
    tap("GuidePlayBtn", kLeaveFrames);
    return;
  }
  if (!s.far_view) {
    hands_.let_go();
    tap("CameraBtn");
    return;
  }
  if (!s.trooper_on_field) {
    hands_.let_go();
    return;
  }
  tactics_.play(s);
}

void Autopilot::on_popup(const Sight& s) {
  if (ended(s.popup_header)) {
    if (!ended_seen_) {
      ended_seen_ = true;
      ended_frame_ = frame();
      ++battles_ended_;
      if (s.popup_header == "Mission Complete") ++battles_won_;
    }
    if (mode_ != Mode::soak || frame() < ended_frame_ + 120) return;
    // Mostly a replay; now and then back to the menu and a new battle.
    if (random_.value() < 0.8f) {
      if (tap("PopupPlayBtn", kLeaveFrames)) tactics_.forget();
    } else {
      tap("PopupLeaveBtn", kLeaveFrames);
    }
    return;
  }
  // The pause popup.
  if (disturbance_ == Disturbance::pause && frame() < disturbance_until_) return;
  if (disturbance_ == Disturbance::leave) {
    if (tap("PopupLeaveBtn", kLeaveFrames)) {
      resume_next_ = true;
      disturbance_ = Disturbance::none;
    }
    return;
  }
  if (tap("PopupPlayBtn", kLeaveFrames) && disturbance_ == Disturbance::pause)
    disturbance_ = Disturbance::none;
}

// --- Soak ------------------------------------------------------------------------

Vec2 Autopilot::random_stick() {
  if (random_.value() < 0.2f) return {};
  return {random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f)};
}

void Autopilot::start_disturbance() {
  static constexpr Disturbance kKinds[] = {
      Disturbance::sticks,    Disturbance::pause,     Disturbance::camera,
      Disturbance::small_map, Disturbance::large_map, Disturbance::leave,
      Disturbance::taps,      Disturbance::careless,  Disturbance::wander};
  constexpr int kinds = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));
  disturbance_ = kKinds[random_.range(0, kinds)];
  // Leaving and carelessness are rarer than the rest: battles should also
  // get won.
  if (disturbance_ == Disturbance::leave && random_.value() < 0.6f)
    disturbance_ = Disturbance::sticks;
  if (disturbance_ == Disturbance::careless && random_.value() < 0.75f)
    disturbance_ = Disturbance::sticks;
  disturbance_step_ = 0;
  disturbance_until_ = frame() + static_cast<std::uint64_t>(random_.range(60, 240));
  // Long enough in the line of fire for a trooper to fall now and then.
  if (disturbance_ == Disturbance::careless)
    disturbance_until_ = frame() + static_cast<std::uint64_t>(random_.range(240, 600));
  ++disturbances_;
}

bool Autopilot::disturb(const Sight& s) {
  if (disturbance_ == Disturbance::none) {
    if (frame() < next_disturbance_ || !s.trooper_on_field) return false;
    start_disturbance();
    next_disturbance_ = frame() + static_cast<std::uint64_t>(random_.range(300, 1200));
  }
  const bool over = frame() >= disturbance_until_;
  switch (disturbance_) {
    case Disturbance::none:
      return false;
    case Disturbance::sticks:
      if (over) break;
      if (frame() % 15 == 0) {
        hands_.move(random_stick(), s.right_hand_shoots);
        hands_.shoot(random_stick(), s.right_hand_shoots);
      }
      return true;
    case Disturbance::pause:
    case Disturbance::leave:
      // The popup, once shown, finishes these (on_popup).
      if (disturbance_step_ == 0 && tap("PauseBtn")) disturbance_step_ = 1;
      if (disturbance_step_ == 1 && over) break;
      hands_.let_go();
      return true;
    case Disturbance::camera:
      if (disturbance_step_ == 0) {
        if (tap("CameraBtn")) disturbance_step_ = 1;
        return true;
      }
      if (over) break;
      if (frame() % 20 == 0) {
        hands_.move(random_stick(), s.right_hand_shoots);
        hands_.shoot(random_stick(), s.right_hand_shoots);
      }
      return true;
    case Disturbance::small_map:
      if (disturbance_step_ == 0 && tap("SmallMapBtn")) disturbance_step_ = 1;
      if (disturbance_step_ == 1 && over && tap("SmallMapBtn")) break;
      return disturbance_step_ == 0;
    case Disturbance::large_map:
      if (disturbance_step_ == 0) {
        if (tap("LargeMapBtn")) disturbance_step_ = 1;
        return true;
      }
      if (s.large_map_open && !over) return true;
      break;
    case Disturbance::taps:
      if (over) break;
      if (paced() && random_.value() < 0.1f) {
        static const char* const kButtons[] = {"HealthBtn",
                                               "ShieldBtn",
                                               "SpeedBtn",
                                               "LaserBtn",
                                               "RocketBtn",
                                               "GhostBtn",
                                               "ActionsRightJumpBtn",
                                               "ActionsRightRollBtn",
                                               "ActionsLeftJumpBtn",
                                               "ActionsLeftRollBtn"};
        constexpr int count = static_cast<int>(sizeof(kButtons) / sizeof(kButtons[0]));
        if (random_.value() < 0.5f) {
          tap(kButtons[random_.range(0, count)]);
        } else if (hands_.tap_at({random_.range(0.0f, kReferenceWidth),
                                  random_.range(0.0f, kReferenceHeight)})) {
          next_tap_frame_ = frame() + kTapFrames;
        }
      }
      return false;
    case Disturbance::wander:
      // Off to some quadrant; the hunt brings the trooper back when that
      // one has nothing left.
      tactics_.hunt_in(random_.range(1, 5));
      break;
    case Disturbance::careless: {
      // Straight at the nearest Drovak without a shot, until it fires.
      if (over) break;
      if (s.drovaks.empty()) return false;  // plays on until one comes
      const Seen* nearest = &s.drovaks.front();
      for (const Seen& d : s.drovaks)
        if ((d.position - s.trooper).sqr_length() < (nearest->position - s.trooper).sqr_length())
          nearest = &d;
      const Vec3 way = (nearest->position - s.trooper).normalized();
      hands_.move({-way.x, -way.z}, s.right_hand_shoots);
      hands_.shoot({}, s.right_hand_shoots);
      return true;
    }
  }
  disturbance_ = Disturbance::none;
  return false;
}

}  // namespace vx::autopilot
