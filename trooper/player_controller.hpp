#pragma once
// The trooper on the field: reads the thumbsticks and keys, moves and turns
// the trooper and sets its walking animation; fires pooled projectiles;
// takes damage, heals, dies and frees its squad slot; celebrates a won
// battle; fades into and out of the cloak; jumps and rolls.
//
// One file per concern: movement, firing, damage and the rest.

#include <memory>
#include <string>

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
  Thumbstick* MoveThumbStick = nullptr;
  Thumbstick* ShootThumbStick = nullptr;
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
};

}  // namespace vx
