#pragma once
// A player of our own. Before every frame it looks at the screen (Sight)
// and sets that frame's input (Hands): taps through the main menu, picks a
// squad, starts the battle from the quick guide and fights it
// (BattleTactics). It never touches the game's record or calls the game's
// operations; what it does, a person with a gamepad and a finger could do.
// Its own random generator is seeded, so a run repeats exactly.
//
// In soak mode it also does what players do to a game besides playing it:
// random sticks and taps, pauses, camera and map switches, leaving the
// battle and resuming it, wandering off to another quadrant, walking carelessly into the Drovaks'
// fire (so that battles are lost too), replaying after the end.

#include <cstdint>
#include <map>
#include <string>

#include "autopilot/battle_tactics.hpp"
#include "autopilot/hands.hpp"
#include "autopilot/sight.hpp"
#include "platform/random.hpp"

namespace vx {
class World;
}

namespace vx::autopilot {

enum class Mode { play, soak };

// Taps come no faster than a quick thumb: a third of a second apart.
inline constexpr std::uint64_t kTapFrames = 20;

class Autopilot {
 public:
  Autopilot(World& world, Mode mode, std::uint64_t seed);

  // Sets the input for the frame about to be stepped.
  void before_frame();
  // Lets go of everything, for a person taking over.
  void hand_back();

  // The end popup of a battle has been seen: how many battles, how many won.
  int battles_ended() const { return battles_ended_; }
  int battles_won() const { return battles_won_; }
  // Things done to the game besides playing (soak mode), for the log.
  int disturbances() const { return disturbances_; }
  // How often each control was tapped by name.
  const std::map<std::string, int, std::less<>>& taps() const { return hands_.taps(); }

 private:
  enum class Disturbance {
    none,
    sticks,
    pause,
    camera,
    small_map,
    large_map,
    leave,
    taps,
    careless,
    wander
  };

  void on_main(const Sight& s);
  void on_pregame(const Sight& s);
  void on_game(const Sight& s);
  void on_popup(const Sight& s);
  bool disturb(const Sight& s);
  void start_disturbance();
  // A paced tap; `pause` frames pass before the next one.
  bool tap(const char* name, std::uint64_t pause = kTapFrames);
  bool paced() const;
  std::uint64_t frame() const;
  Vec2 random_stick();

  World& world_;
  Mode mode_;
  Random random_;
  Hands hands_;
  BattleTactics tactics_;

  Screen screen_ = Screen::none;
  std::uint64_t screen_since_ = 0;
  std::uint64_t next_tap_frame_ = 0;
  // Squad selection: the slot being filled and the way the carousel turns.
  int slot_ = 0;
  int slot_step_ = 0;
  bool carousel_right_ = true;
  bool in_battle_ = false;
  bool ended_seen_ = false;
  std::uint64_t ended_frame_ = 0;
  int battles_ended_ = 0;
  int battles_won_ = 0;
  bool resume_next_ = false;

  Disturbance disturbance_ = Disturbance::none;
  std::uint64_t disturbance_until_ = 0;
  std::uint64_t next_disturbance_ = 0;
  int disturbance_step_ = 0;
  int disturbances_ = 0;
};

}  // namespace vx::autopilot
