/*
 * Arms one delayed call at start; that call leaves the blast, if a template is set, before
 * destroying the bomb.
 */
#include "enemies/bomb_mgr.hpp"

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

const Operations& BombMgr::operations() const {
  // `start` invokes by this text, so both must match.
  static const Operations ops =
      Operations::of<BombMgr>("BombMgr", {{"Detonation", &BombMgr::Detonation}});
  return ops;
}

void BombMgr::start() { invoke("Detonation", detonationtime); }

void BombMgr::Detonation() {
  if (bombexplosion) world().instantiate(bombexplosion, object().position(), object().rotation());
  world().destroy(object());
}

}  // namespace vx
