#pragma once
// The trooper on the field: reads the thumbsticks and keys, moves and turns
// the trooper and sets its walking animation; fires pooled projectiles;
// takes damage, heals, dies and frees its squad slot; celebrates a won
// battle; fades into and out of the cloak; jumps and rolls.
//
// One file per concern: hooks, movement, firing, damage, celebration, cloak.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/physics.hpp"
#include "platform/ref.hpp"
#include "platform/render.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "trooper/pools.hpp"

namespace vx {

class PlayerController : public Behaviour {
 public:
  float speed = 0.25f;
  float firerate = 0;
  ObjectRef gunPoint_W;
  ObjectRef gunPoint_S;
  ObjectRef shield;
  Ref<Camera> playercam;
  std::string normalgun, lasergun, rocketgun;
  std::string pcelebration;
  std::string pdying;
  bool isDead = false;
  std::shared_ptr<Material> cloakMaterial;
  ObjectRef BodyObj, GunObj;
  ObjectRef HeadSetObj;
  Vec3 movement{};
  float MoveForward = 0;
  float angleshoot = 0;
  float anglemove = 0;
  float anglediff = 0;
  Ref<Animator> anim;
  Ref<Body> playerRigidbody;
  float nextfire = 0;
  int playerstatus = 1;
  bool isWon = false;
  bool iswalkingback = false;
  bool isCelebrating = false;
  Ref<Text> lasertxt;
  ThumbstickRef MoveThumbStick;
  ThumbstickRef ShootThumbStick;
  Ref<TouchControls> controlsOverlay;
  Ref<Text> rockettxt;
  float winstarty = 2;
  float winstartz = 6;
  float duration = 19;
  float startTime = 0;
  int controltype = 0;
  float degreesPerSecond = 90;
  float controlthreshold = 0.15f;
  Ref<AudioSource> audio;
  Ref<Slider> healthSlider;
  Vec3 oldrot{};
  Color cloakColor{1, 1, 1, 1};
  std::shared_ptr<Material> playermat;
  Ref<PoolerSquadBullet> bulletpooler;
  Ref<PoolerSquadLaser> laserpooler;
  Ref<PoolerSquadRocket> rocketpooler;
  float verticalval = 0;
  // The configured name of the touch-controls overlay's scene object.
  std::string controlsOverlayName = "TouchControls";

  void created() override;
  void start() override;
  void update() override;
  void fixed_update() override;
  const Operations& operations() const override;

  // Movement (called from the physics step).
  void Move(float h, float v);
  void Turning(float h, float v, float h2, float v2);
  void Animating(float h, float v, float h2, float v2);

  // Firing.
  void firingbullets();
  void LoadGun();
  void ReloadDone();

  // Damage, death, celebration, cloak, jump and roll.
  void TakeDamage(int amount);
  void Death();
  void PrePlayerCelebration();
  void PlayerCelebration();
  Sequence CloakCharacter();
  Sequence DeCloakCharacter();
  void Jumping();
  void RollForward();

 private:
  // The per-frame steps, in the order update() runs them.
  void firing_check();
  void victory_check();
  void weapon_sound_change();
  void cloak_requests();

  // The thumbsticks as read here: a missing stick, or one whose overlay is
  // gone, reads as released.
  float move_magnitude() const;
  Vec2 move_direction() const;
  float shoot_magnitude() const;
  Vec2 shoot_direction() const;
  bool shoot_hidden() const;

  // False once the trooper has been replaced (its object is being removed):
  // operations called on it then change nothing of the trooper now on the
  // field. Logs the first refusal.
  bool on_field(const char* operation);
  // Puts the cloak on every renderer of the body and the gun (and their
  // parts), remembering what each wore; taking it off gives the body
  // `playermat` again and every other part its own material.
  void wear_cloak();
  void take_off_cloak();
  void show_headset(bool shown);
  // What has been logged already: each kind of trouble is logged once.
  enum LogFlag : unsigned {
    kNoOverlay = 1u << 0,
    kNoMoveStick = 1u << 1,
    kNoShootStick = 1u << 2,
    kReplaced = 1u << 3,
    kNoBody = 1u << 4,
    kNoMuzzle = 1u << 5,
    kNoCloak = 1u << 6,
    kNoCamera = 1u << 7,
  };
  void log_once(LogFlag flag, const std::string& text);

  unsigned logged_ = 0;
  std::vector<std::pair<Ref<MeshRenderer>, std::shared_ptr<Material>>> worn_before_cloak_;
};

}  // namespace vx
