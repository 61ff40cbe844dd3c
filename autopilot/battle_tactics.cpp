#include "autopilot/battle_tactics.hpp"

#include <algorithm>

#include "autopilot/hands.hpp"
#include "platform/navigation.hpp"
#include "platform/world.hpp"

namespace vx::autopilot {
namespace {

// What a player learns from the quick guide and a few battles.
constexpr int kPerQuadrant = 25;      // Drovaks that enter each quadrant
constexpr float kShotSpeed = 5;       // both sides' bullets, units per second
constexpr float kFireRange = 13;      // farther, a shot rarely meets its Drovak
constexpr float kTooClose = 3.2f;     // a Drovak this near fires its volley soon
constexpr float kSafeAgain = 5.5f;    // backing away stops this far off
constexpr float kZoneKeepOff = 2.3f;  // a transport zone's reach, with room
constexpr double kQuietGiveUp = 30;   // no Drovak for this long: the quadrant is spent
constexpr double kPowerUpPause = 1.2;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

float flat_distance(Vec3 a, Vec3 b) { return flat(a - b).length(); }

// The far view: the stick's up walks toward -z and its right toward -x.
Vec2 stick_for(Vec3 direction) {
  Vec3 d = flat(direction).normalized();
  return {-d.x, -d.z};
}

bool inside_ground(Vec3 p) { return p.x > 0.8f && p.x < 39.2f && p.z > 0.8f && p.z < 39.2f; }

}  // namespace

void BattleTactics::forget() {
  seen_.clear();
  seen_count_ = {};
  given_up_ = {};
  moving_.clear();
  last_look_ = -1;
  hunt_ = 0;
  path_.clear();
  path_time_ = -1;
  backing_ = false;
  backing_dir_ = {};
}

void BattleTactics::hunt_in(int quadrant) {
  hunt_ = quadrant;
  hunt_quiet_since_ = world_.time().time;
  path_time_ = -1;
}

void BattleTactics::play(const Sight& s) {
  const double now = world_.time().time;
  track(s, now);
  choose_quadrant(s, now);
  use_power_ups(s, now);
  if (dodge(s) || keep_away(s) || attack(s)) return;
  travel(s);
}

// --- What is seen ----------------------------------------------------------------

void BattleTactics::track(const Sight& s, double now) {
  const double dt = last_look_ < 0 ? 0 : now - last_look_;
  last_look_ = now;
  std::map<std::uint64_t, Moving> next;
  auto follow = [&](const Seen& o) {
    Moving m{o.position, {}};
    auto it = moving_.find(key(o.id));
    if (it != moving_.end() && dt > 0) {
      Vec3 step = o.position - it->second.position;
      // A pooled bullet fired again jumps; its old speed means nothing.
      m.velocity = step.length() < 1 ? step / static_cast<float>(dt) : Vec3{};
      if (step.length() == 0) m.velocity = it->second.velocity * 0.5f;
    }
    next[key(o.id)] = m;
  };
  for (const Seen& d : s.drovaks) {
    follow(d);
    if (seen_.insert(key(d.id)).second) {
      const int q = quadrant_of(d.position);
      ++seen_count_[static_cast<std::size_t>(q)];
      if (q == hunt_) hunt_quiet_since_ = now;
    }
  }
  for (const Seen& b : s.shots) follow(b);
  if (dt > 0 || moving_.empty()) moving_ = std::move(next);
}

Vec3 BattleTactics::velocity_of(ObjectId id) const {
  auto it = moving_.find(key(id));
  return it == moving_.end() ? Vec3{} : it->second.velocity;
}

const Seen* BattleTactics::nearest_drovak(const Sight& s, int quadrant) const {
  const Seen* best = nullptr;
  float best_d = 0;
  for (const Seen& d : s.drovaks) {
    if (quadrant != 0 && quadrant_of(d.position) != quadrant) continue;
    float dist = flat_distance(d.position, s.trooper);
    if (best == nullptr || dist < best_d) {
      best = &d;
      best_d = dist;
    }
  }
  return best;
}

// --- Where to hunt ---------------------------------------------------------------

Vec3 BattleTactics::hunt_spot(int quadrant) const {
  const float x0 = (quadrant == 2 || quadrant == 4) ? 20.0f : 0.0f;
  const float z0 = (quadrant == 3 || quadrant == 4) ? 20.0f : 0.0f;
  const Vec3 middle{x0 + 10, 0, z0 + 10};
  // The open ground nearest the middle.
  for (float r = 0; r < 6; r += 0.5f)
    for (int k = 0; k < 8; ++k) {
      static const float kDirs[8][2] = {{1, 0}, {0, 1},  {-1, 0}, {0, -1},
                                        {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
      Vec3 p{middle.x + kDirs[k][0] * r, 0, middle.z + kDirs[k][1] * r};
      if (safe_spot(p)) return p;
    }
  return middle;
}

bool BattleTactics::quadrant_done(int quadrant, const Sight& s) const {
  if (nearest_drovak(s, quadrant) != nullptr) return false;
  const auto q = static_cast<std::size_t>(quadrant);
  return seen_count_[q] >= kPerQuadrant || given_up_[q];
}

void BattleTactics::choose_quadrant(const Sight& s, double now) {
  const int here = quadrant_of(s.trooper);
  if (hunt_ == 0) {
    hunt_ = here != 0 ? here : 1;
    hunt_quiet_since_ = now;
  }
  // Standing in the quadrant with nothing coming for long: it is spent.
  if (here == hunt_ && nearest_drovak(s, hunt_) == nullptr) {
    if (now - hunt_quiet_since_ > kQuietGiveUp) given_up_[static_cast<std::size_t>(hunt_)] = true;
  } else if (here != hunt_) {
    hunt_quiet_since_ = now;
  }
  if (!quadrant_done(hunt_, s)) return;

  int best = 0;
  float best_length = 0;
  for (int q = 1; q <= 4; ++q) {
    if (quadrant_done(q, s)) continue;
    float length = flat_distance(s.trooper, hunt_spot(q));
    if (best == 0 || length < best_length) {
      best = q;
      best_length = length;
    }
  }
  if (best == 0) {
    // Every quadrant looks spent but Drovaks remain: somewhere one was
    // missed. Look again everywhere, the farthest first.
    if (s.remaining == 0) return;
    given_up_ = {};
    for (int q = 1; q <= 4; ++q)
      if (seen_count_[static_cast<std::size_t>(q)] < kPerQuadrant ||
          nearest_drovak(s, q) != nullptr)
        best = q;
    if (best == 0) {
      seen_count_ = {};
      best = here == 4 ? 1 : here + 1;
    }
  }
  if (best != hunt_) {
    hunt_ = best;
    hunt_quiet_since_ = now;
    path_time_ = -1;
  }
}

// --- Fighting --------------------------------------------------------------------

bool BattleTactics::dodge(const Sight& s) {
  for (const Seen& b : s.shots) {
    Vec3 v = flat(velocity_of(b.id));
    float speed2 = v.sqr_length();
    if (speed2 < 1) continue;
    Vec3 r = flat(s.trooper - b.position);
    float t = dot(r, v) / speed2;
    if (t < 0 || t > 0.8f) continue;
    Vec3 miss = r - v * t;
    if (miss.length() > 0.8f) continue;
    // Step off the bullet's line, to the side the trooper already leans.
    Vec3 side{-v.z, 0, v.x};
    side = side.normalized();
    if (dot(side, miss) < 0) side = side * -1;
    if (!safe_spot(s.trooper + side * 1.2f)) side = side * -1;
    steer(s, side, false);
    return true;
  }
  return false;
}

bool BattleTactics::keep_away(const Sight& s) {
  const Seen* near = nearest_drovak(s, 0);
  if (near == nullptr) return false;
  const float d = flat_distance(near->position, s.trooper);
  if (d > kSafeAgain) {
    backing_ = false;
    backing_dir_ = {};
  }
  if (d < kTooClose) backing_ = true;
  if (!backing_) return false;

  // Of sixteen ways, the one that leaves the most room to the nearest
  // Drovak, on open ground, inside the hunted quadrant if it can. The way
  // taken last frame is kept unless another is clearly better, so that the
  // trooper does not dither between two equal ones while a Drovak closes.
  Vec3 best_dir{};
  float best_score = -1e9f;
  for (int k = 0; k < 16; ++k) {
    static const float kCos[16] = {1,  0.924f,  0.707f,  0.383f,  0, -0.383f, -0.707f, -0.924f,
                                   -1, -0.924f, -0.707f, -0.383f, 0, 0.383f,  0.707f,  0.924f};
    Vec3 dir{kCos[k], 0, kCos[(k + 4) % 16]};
    Vec3 to = s.trooper + dir * 3;
    if (!inside_ground(to) || !line_clear(s.trooper, to)) continue;
    float room = 1e9f;
    for (const Seen& o : s.drovaks) room = std::min(room, flat_distance(o.position, to));
    float score = 2 * std::min(room, 8.0f);
    for (Vec3 z : avoid_)
      if (flat_distance(z, to) < kZoneKeepOff) score -= 20;
    if (quadrant_of(to) != hunt_) score -= 1;
    // Room beyond the step, so that the trooper is not backed into a corner.
    if (!line_clear(to, to + dir * 3)) score -= 3;
    score += 2 * dot(dir, backing_dir_);
    if (score > best_score) {
      best_score = score;
      best_dir = dir;
    }
  }
  if (best_score <= -1e9f) return false;
  backing_dir_ = best_dir;
  steer(s, best_dir, false);
  return true;
}

bool BattleTactics::attack(const Sight& s) {
  const Seen* target = nullptr;
  float target_d = 0;
  for (const Seen& d : s.drovaks) {
    float dist = flat_distance(d.position, s.trooper);
    if (dist > kFireRange || !line_clear(s.trooper, d.position)) continue;
    if (target == nullptr || dist < target_d) {
      target = &d;
      target_d = dist;
    }
  }
  if (target == nullptr) return false;
  // Lead the Drovak by the time the shot takes to reach it.
  Vec3 v = flat(velocity_of(target->id));
  Vec3 aim = target->position;
  for (int i = 0; i < 2; ++i)
    aim = target->position + v * (flat_distance(aim, s.trooper) / kShotSpeed);
  steer(s, aim - s.trooper, true);
  return true;
}

void BattleTactics::steer(const Sight& s, Vec3 direction, bool firing) {
  const Vec2 stick = stick_for(direction);
  if (firing) {
    // The trooper faces where it last walked: a touch of the moving stick
    // turns it, then it stands and fires.
    Vec3 want = flat(direction).normalized();
    Vec3 facing = flat(s.facing).normalized();
    hands_.move(dot(want, facing) > 0.999f ? Vec2{} : stick, s.right_hand_shoots);
    hands_.shoot(stick, s.right_hand_shoots);
  } else {
    hands_.move(stick, s.right_hand_shoots);
    hands_.shoot({}, s.right_hand_shoots);
  }
}

// --- Travelling ------------------------------------------------------------------

void BattleTactics::travel(const Sight& s) {
  Vec3 goal = hunt_spot(hunt_);
  // A pickup close by, while no Drovak is near.
  const Seen* near = nearest_drovak(s, 0);
  if (near == nullptr || flat_distance(near->position, s.trooper) > 9) {
    float best = 9;
    for (const Seen& p : s.pickups) {
      if (p.name == "HealthPickup" && s.health >= 90) continue;
      float d = flat_distance(p.position, s.trooper);
      if (d < best && quadrant_of(p.position) == quadrant_of(s.trooper)) {
        best = d;
        goal = p.position;
      }
    }
  }

  // Through a transport zone when that is the shorter way.
  avoid_.clear();
  for (const Sight::TransportPair& t : s.transports) {
    avoid_.push_back(t.a);
    avoid_.push_back(t.b);
  }
  if (quadrant_of(goal) != quadrant_of(s.trooper)) {
    float direct = path_length(s.trooper, goal);
    for (const Sight::TransportPair& t : s.transports) {
      const Vec3 ends[2][2] = {{t.a, t.b}, {t.b, t.a}};
      for (const auto& e : ends) {
        float via = path_length(s.trooper, e[0]) + path_length(e[1], goal) + 2;
        if (via < direct && flat_distance(s.trooper, e[1]) > kZoneKeepOff) {
          direct = via;
          goal = e[0];
        }
      }
    }
  }
  std::erase_if(avoid_, [&](Vec3 z) { return flat_distance(z, goal) < 0.5f; });

  if (flat_distance(goal, s.trooper) < 0.5f) {
    hands_.let_go();
    return;
  }
  walk_toward(s, goal);
}

void BattleTactics::walk_toward(const Sight& s, Vec3 destination) {
  const double now = world_.time().time;
  if (path_time_ < 0 || now - path_time_ > 0.5 || flat_distance(path_goal_, destination) > 0.5f) {
    path_.clear();
    if (!world_.navigation().find_path(s.trooper, destination, path_)) path_ = {destination};
    path_time_ = now;
    path_goal_ = destination;
  }
  Vec3 corner = destination;
  for (Vec3 c : path_)
    if (flat_distance(c, s.trooper) > 0.4f) {
      corner = c;
      break;
    }
  Vec3 dir = flat(corner - s.trooper).normalized();
  // Keep off the transport zones that are not the way.
  for (Vec3 z : avoid_) {
    Vec3 off = flat(s.trooper - z);
    float d = off.length();
    if (d < kZoneKeepOff && d > 0.01f) {
      Vec3 side{-dir.z, 0, dir.x};
      if (dot(side, off) < 0) side = side * -1;
      dir = (dir + side * ((kZoneKeepOff - d) * 2)).normalized();
    }
  }
  steer(s, dir, false);
}

float BattleTactics::path_length(Vec3 from, Vec3 to) {
  std::vector<Vec3> corners;
  if (!world_.navigation().find_path(from, to, corners)) return flat_distance(from, to);
  float length = 0;
  Vec3 at = from;
  for (Vec3 c : corners) {
    length += flat_distance(at, c);
    at = c;
  }
  return length + flat_distance(at, to);
}

bool BattleTactics::line_clear(Vec3 from, Vec3 to) const {
  const Navigation& nav = world_.navigation();
  const float length = flat_distance(from, to);
  const Vec3 step = flat(to - from);
  for (float t = 0.5f; t < length - 0.5f; t += 0.3f)
    if (!nav.walkable(from + step * (t / length))) return false;
  return true;
}

bool BattleTactics::safe_spot(Vec3 p) const {
  if (!inside_ground(p) || !world_.navigation().walkable(p)) return false;
  for (Vec3 z : avoid_)
    if (flat_distance(z, p) < kZoneKeepOff) return false;
  return true;
}

// --- Power-ups -------------------------------------------------------------------

void BattleTactics::use_power_ups(const Sight& s, double now) {
  if (now < next_power_up_ || hands_.finger_busy()) return;
  auto has = [&](Charge c) { return s.charges[static_cast<std::size_t>(c)] > 0; };
  auto running = [&](Charge c) { return s.running[static_cast<std::size_t>(c)]; };
  int close = 0, in_range = 0;
  float nearest_d = 1e9f;
  const Seen* heavy = nullptr;
  for (const Seen& d : s.drovaks) {
    float dist = flat_distance(d.position, s.trooper);
    nearest_d = std::min(nearest_d, dist);
    if (dist < 4) ++close;
    if (dist < kFireRange) ++in_range;
    if (dist < kFireRange && d.name.find("Heavy") != std::string::npos) heavy = &d;
  }
  const char* button = nullptr;
  if (s.health <= 45 && has(Charge::health)) {
    button = "HealthBtn";
  } else if (close > 0 && s.health < 80 && has(Charge::shield) && !running(Charge::shield)) {
    button = "ShieldBtn";
  } else if (s.health < 35 && !has(Charge::health) && close > 0 && has(Charge::ghost) &&
             !running(Charge::ghost)) {
    button = "GhostBtn";
  } else if (nearest_d > 6 && (in_range >= 2 || heavy != nullptr) && has(Charge::rocket) &&
             !running(Charge::rocket) && !running(Charge::laser)) {
    button = "RocketBtn";
  } else if (nearest_d > 6 && in_range >= 1 && has(Charge::laser) && !running(Charge::laser) &&
             !running(Charge::rocket)) {
    // Switching weapons holds the trooper a second: only with room to spare.
    button = "LaserBtn";
  } else if (in_range == 0 && quadrant_of(s.trooper) != hunt_ && has(Charge::speed) &&
             !running(Charge::speed) && flat_distance(s.trooper, hunt_spot(hunt_)) > 15) {
    button = "SpeedBtn";
  }
  if (button != nullptr && hands_.tap(button)) next_power_up_ = now + kPowerUpPause;
}

}  // namespace vx::autopilot
