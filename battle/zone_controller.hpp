#pragma once
// A zone of the battle ground. The start zone (type 0) marks where a
// trooper enters the field and closes, with its sound, five seconds after it
// is asked to. A transport zone (any other type) carries the trooper who
// walks into it to its paired zone; the pair's trigger volume is switched
// off for five seconds so that the arrival does not send the trooper back,
// and a trooper put down in a zone is not carried from it again until it
// has stepped out of it. The zone's own audio source is its closing or
// transfer sound.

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
  // The body the paired zone put down in this one, until it steps out: its
  // volume coming back on around the body is no entry.
  ObjectRef arrived;

  const Operations& operations() const override;
  void start() override;
  void fixed_update() override;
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
  // Whether any collider of `body` (or of its children) touches this zone's
  // own trigger volume.
  bool holds(const Object& body) const;
};

}  // namespace vx
