#pragma once
// A zone of the battle ground. The start zone (type 0) marks where a
// trooper enters the field and closes, with its sound, five seconds after it
// is asked to. A transport zone (any other type) carries the trooper who
// walks into it to its paired zone; the pair's trigger volume is switched
// off for five seconds so that the arrival does not send the trooper back.
// The zone's own audio source is its closing or transfer sound.

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class Collider;

class ZoneController : public Behaviour {
 public:
  // 0 for the start zone; any other value for a transport zone.
  int zonetype = 0;
  // For a transport zone: the paired zone, whose capsule collider is its
  // trigger volume.
  ObjectRef TransportZone;
  // The body being carried, remembered when it entered.
  ObjectRef transportitem;

  const Operations& operations() const override;
  void start() override;
  void trigger_entered(Collider& other) override;

  void StartingZone();
  // Closes the start zone 5 s from now; each call schedules its own close.
  void CloseStartZone();
  void CloseStartZone1();
  void CloseStartZone2();
  void TransferPlayerP1();
  void TransferPlayerP2();

 private:
  void play_sound();
  // The paired zone's trigger volume, or null.
  Collider* paired_volume() const;
};

}  // namespace vx
