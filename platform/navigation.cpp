#include "platform/navigation.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/portable_math.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Step costs of the grid search: straight and diagonal, in tenths of a cell.
constexpr int kStraight = 10;
constexpr int kDiagonal = 14;
// An agent moved by something else farther than this (in cells) since its
// last step plans again from where it now is.
constexpr float kDisplacedCells = 1.0f;
// Scenery this high above the ground's top (or lower) does not block it.
constexpr float kHeadroom = 2.0f;
// Two agents nearer than this stand on one point: they part along a
// direction of their own instead of the line between them.
constexpr float kSamePoint = 1e-4f;
// Turn between the parting directions of successive agents (the golden
// angle), so that a heap of agents on one point fans out all round it.
constexpr float kPartingTurn = 2.3999632f;
// Passes over a crowd in one step at most.
constexpr int kPartingPasses = 3;
// The eight steps from a cell to its neighbours, the straight ones first.
constexpr int kStepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kStepZ[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr int kFirstDiagonal = 4;
// Cells of a search an agent keeps at most: a block of the recycled room,
// and a path three times across a 40 x 40 ground of half-unit cells.
constexpr std::size_t kKeptSearchCells = 256;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// The distance across the ground from `here` along the corners of `path`
// from `next` on.
float distance_along(const recycled::Vector<Vec3>& path, std::size_t next, Vec3 here) {
  float total = 0;
  for (std::size_t i = next; i < path.size(); ++i) {
    total += flat(path[i] - here).length();
    here = path[i];
  }
  return total;
}

// The grid cell along one axis holding `offset`, from -1 (before the first
// cell) to `count` (past the last). A point far off the grid, as a store
// edited by hand can put the trooper at, must not reach the int conversion
// unclamped: that conversion is undefined for values no int holds. `span`
// is `count` as a float, kept with the grid so that no lookup converts it.
int axis_cell(float offset, float cell, int count, float span) {
  const float at = offset / cell;
  // Tested so that a NaN, like a negative, lands before the grid. What is
  // left lies in [0, count), where truncation is the floor: no rounding call
  // on a path taken several times per agent and step.
  if (!(at >= 0)) return -1;
  if (at >= span) return count;
  return static_cast<int>(at);
}

// Whether both are zeros, of either sign: a zero is the one float whose
// bits are naught but the sign's. Tested on the bits, it costs less than two
// float comparisons, each of which must also rule out a NaN.
bool both_zero(float a, float b) {
  std::uint32_t bits_a, bits_b;
  std::memcpy(&bits_a, &a, sizeof a);
  std::memcpy(&bits_b, &b, sizeof b);
  return ((bits_a | bits_b) << 1) == 0;
}

bool carries_agent(const Object& o) {
  for (const Object* p = &o; p != nullptr; p = p->parent())
    if (p->get<NavAgent>() != nullptr) return true;
  return false;
}

}  // namespace

struct Navigation::Impl {
  // The search's open cells, lowest f first, then lowest h, then lowest
  // cell index: a fixed order, with no two alike (a cell waits again only
  // with a lower f). The heuristic is the grid's own distance and each step
  // costs just that distance, so every cell opened has an f at least that
  // of the cell it came from and at most two steps more: the f of all the
  // cells waiting lies in a window of kOpenWindow from the lowest, and each
  // f has its own slot in a ring of them. A slot is a list, in order, of
  // entries in one pool, which the search only adds to: its room is the
  // grid's, as a heap's would be.
  struct Open {
    int h, cell;
    int after = -1;  // the entry behind it in its slot, in `opened`
  };
  static constexpr int kOpenWindow = 2 * kDiagonal;
  static constexpr int kOpenSlots = 32;
  static_assert(kOpenSlots > kOpenWindow && (kOpenSlots & (kOpenSlots - 1)) == 0);
  static_assert(kStraight <= kDiagonal && kDiagonal <= 2 * kStraight);
  std::vector<Open> opened;
  int first_open[kOpenSlots] = {};  // per slot, its first entry or -1
  int open_count = 0;
  int lowest_f = 0;  // no cell waits with a lower f
  // Inline: it runs for every step the search takes.
  void open_cell_at(int f, int h, int c) {
    const int added = static_cast<int>(opened.size());
    opened.push_back({h, c});
    int* link = &first_open[static_cast<unsigned>(f) & (kOpenSlots - 1)];
    while (*link >= 0) {
      const Open& ahead = opened[static_cast<std::size_t>(*link)];
      if (h < ahead.h || (h == ahead.h && c < ahead.cell)) break;
      link = &opened[static_cast<std::size_t>(*link)].after;
    }
    opened.back().after = *link;
    *link = added;
    ++open_count;
  }
  // The next cell to close; only while open_count > 0.
  Open next_open();

  std::vector<NavAgent*> agents;
  bool baked = false;
  std::uint32_t bake_generation = 0;
  Vec3 min{};
  float cell = 1;
  int nx = 0, nz = 0;
  float span_x = 0, span_z = 0;  // nx and nz as floats
  // Set for a blocked cell, within a border of blocked cells one wide, so
  // that a walk from cell to cell needs no test for the grid's edge.
  // Before a bake there is no cell: the border alone, so that every point
  // reads as blocked.
  std::vector<std::uint8_t> blocked = std::vector<std::uint8_t>(4, 1);
  int stride = 2;  // nx and the border on both sides
  // Per cell, bit k set where the step k to a neighbour may be taken: onto
  // an open cell, and for a diagonal past two open ones.
  std::vector<std::uint8_t> moves;

  // Search scratch, kept between searches.
  std::vector<int> cost;
  std::vector<int> parent;
  std::vector<std::uint32_t> seen;    // search number that last reached the cell
  std::vector<std::uint32_t> closed;  // search number that last closed the cell
  std::uint32_t search = 0;
  std::vector<int> cells;
  std::vector<Vec3> points;
  std::vector<const Collider*> scenery;

  // Keeping agents apart, kept between steps: the agents that take part,
  // their order along x and the pairs that overlap. A member holds all a
  // pass reads and writes of its agent, so a pass walks one array.
  struct Member {
    NavAgent* agent;
    Object* object;
    // Nothing moves an agent at the top of the tree but the crowd while it
    // parts, so its spot is where it stands and is written straight to its
    // local position.
    bool top;
    // Nothing in keeping apart stops or starts an agent.
    bool stopped;
    // Where it stands while the crowd parts.
    float x = 0, y = 0, z = 0;
    // How far the pass moves it, across the ground only: a crowd parts
    // without changing heights. Moving it aside sets it back to zero.
    float shift_x = 0, shift_z = 0;
  };
  std::vector<Member> crowd;
  // An agent in the order along x, with what the sweep reads of it kept
  // beside it, so the sweep walks one array.
  struct Swept {
    float x, z, radius;
    std::uint32_t member;  // in crowd
  };
  struct Pair {
    std::uint32_t first, second;  // in crowd, the lower first
    float apart;                  // the two radii
    float share;                  // how much of the overlap the first makes way by
  };
  std::vector<Swept> by_x;
  std::vector<Pair> overlapping;

  int count() const { return nx * nz; }
  // The index in `blocked` of a cell on the grid or next to it.
  std::size_t bordered(int x, int z) const {
    return static_cast<std::size_t>((z + 1) * stride + x + 1);
  }
  bool open_cell(int x, int z) const {
    return x >= 0 && z >= 0 && x < nx && z < nz && blocked[bordered(x, z)] == 0;
  }
  int cell_x(float x) const {
    return std::clamp(axis_cell(x - min.x, cell, nx, span_x), 0, nx - 1);
  }
  int cell_z(float z) const {
    return std::clamp(axis_cell(z - min.z, cell, nz, span_z), 0, nz - 1);
  }
  // A cell of axis_cell's, at most one off the grid: on the border then.
  bool open_near(int x, int z) const { return blocked[bordered(x, z)] == 0; }
  // What telling an open point reads of the grid, copied out of it for a
  // loop that stores into objects: the compiler would read the grid again
  // after each of those stores.
  struct CellLookup {
    float min_x, min_z, cell, span_x, span_z;
    int nx, nz, stride;
    const std::uint8_t* blocked;
    bool open(float x, float z) const {
      const int cx = axis_cell(x - min_x, cell, nx, span_x);
      const int cz = axis_cell(z - min_z, cell, nz, span_z);
      return blocked[static_cast<std::size_t>((cz + 1) * stride + cx + 1)] == 0;
    }
  };
  CellLookup lookup() const {
    return {min.x, min.z, cell, span_x, span_z, nx, nz, stride, blocked.data()};
  }
  bool open_point(Vec3 p) const { return lookup().open(p.x, p.z); }
  int cell_of(Vec3 p) const { return cell_z(p.z) * nx + cell_x(p.x); }
  // The cell of an agent's destination. The agents of a battle mostly walk
  // toward one point, the trooper, so the cell of the last destination
  // looked up is kept: equal coordinates lie in the same cell (a zero of
  // either sign included). A bake forgets it, for it moves the cells.
  bool destination_known = false;
  float known_x = 0, known_z = 0;
  int known_cell = 0;
  int destination_cell(Vec3 p) {
    if (!destination_known || p.x != known_x || p.z != known_z) {
      known_x = p.x;
      known_z = p.z;
      known_cell = cell_of(p);
      destination_known = true;
    }
    return known_cell;
  }
  Vec3 centre(int c, float y) const {
    return {min.x + (static_cast<float>(c % nx) + 0.5f) * cell, y,
            min.z + (static_cast<float>(c / nx) + 0.5f) * cell};
  }
  static int heuristic(int ax, int az, int bx, int bz) {
    int dx = std::abs(ax - bx), dz = std::abs(az - bz);
    return kStraight * std::max(dx, dz) + (kDiagonal - kStraight) * std::min(dx, dz);
  }

  // Fills `moves` from `blocked`.
  void find_moves();
  int nearest_open(int c) const;
  // nearest_open for the cell of a path's goal. The agents of a battle
  // mostly plan toward one cell, the trooper's, and one on a blocked cell
  // sends each of them through the same rings of cells; so the last answer
  // is kept, until a bake, which changes which cells are open.
  int known_goal_cell = -1;
  int known_goal = -1;
  int nearest_open_goal(int c) {
    if (c != known_goal_cell) {
      known_goal = nearest_open(c);
      known_goal_cell = c;
    }
    return known_goal;
  }
  bool search_cells(int start, int goal);
  // search_cells for an agent, or a search it remembers (none for no agent).
  bool search_for(NavAgent* agent, int start, int goal);
  // Whether the straight line from a to b crosses open cells only. False
  // when either end lies on a blocked cell or off the grid, told as
  // open_point tells it: no caller needs to ask that first.
  bool line_clear(Vec3 a, Vec3 b) const;
  // Plans from `from` toward `to` (for `agent`, when one walks it); the
  // corners go to `out`. Returns whether a path exists; `reaches` tells
  // whether it ends at `to` itself. `straight_blocked` says the caller has
  // just found the straight line from `from` to `to` not clear, on this
  // grid: it is not walked again.
  template <class Corners>
  bool plan(Vec3 from, Vec3 to, Corners& out, bool& reaches, NavAgent* agent,
            bool straight_blocked = false);
  void walk(NavAgent& agent, float dt);
  // Whether the agent's destination is in clear sight of where the last leg
  // of its path begins (where it stands, when on that leg). A leg from where
  // it stands that is not clear is told apart: it is the straight line that
  // planning from there would try first.
  enum class LastLeg { clear, blocked_from_here, blocked };
  LastLeg last_leg(const NavAgent& agent, Vec3 position) const;
  // Moves apart, across the ground, every two agents of `crowd` nearer than
  // their radii, each by half the overlap (a walking one by all of it when
  // the other is stopped); a move that would end on a blocked cell is kept
  // to the axis that stays open, or not made.
  void keep_apart();
  // One pass over the overlapping pairs; whether any still overlapped.
  bool part_overlapping();
  // Adds to the members' shifts what parts one pair still overlapping,
  // whose first stands (dx, dz) from its second, `square` the square of
  // that distance. Inline: the sweep and every pass run it for each pair.
  static void part_pair(Member* members, const Pair& pair, float dx, float dz, float square) {
    const float d = std::sqrt(square);
    float away_x, away_z;
    if (d < kSamePoint) {
      const float angle = kPartingTurn * static_cast<float>(pair.second);
      away_x = portable::sin(angle);
      away_z = portable::cos(angle);
    } else {
      away_x = dx / d;
      away_z = dz / d;
    }
    const float share = pair.share;
    const float overlap = pair.apart - d;
    const float overlap_x = away_x * overlap, overlap_z = away_z * overlap;
    Member& first = members[pair.first];
    first.shift_x += overlap_x * share;
    first.shift_z += overlap_z * share;
    Member& second = members[pair.second];
    second.shift_x -= overlap_x * (1.0f - share);
    second.shift_z -= overlap_z * (1.0f - share);
  }
  // Moves each agent of the crowd by its shift, keeps its spot where it
  // then stands, and sets the shift back to zero.
  void move_crowd_aside();
};

int Navigation::Impl::nearest_open(int c) const {
  int cx = c % nx, cz = c / nx;
  if (open_cell(cx, cz)) return c;
  // Rings of growing size; a ring at distance k holds cells between k and
  // k * sqrt(2) away, so stop once k passes the best distance found.
  int best = -1;
  long best_d = std::numeric_limits<long>::max();
  int limit = std::max(nx, nz);
  for (int k = 1; k <= limit; ++k) {
    if (best >= 0 && static_cast<long>(k) * k > best_d) break;
    for (int z = cz - k; z <= cz + k; ++z)
      for (int x = cx - k; x <= cx + k; ++x) {
        if (std::abs(x - cx) != k && std::abs(z - cz) != k) continue;
        if (!open_cell(x, z)) continue;
        long d = static_cast<long>(x - cx) * (x - cx) + static_cast<long>(z - cz) * (z - cz);
        int index = z * nx + x;
        if (d < best_d || (d == best_d && index < best)) {
          best_d = d;
          best = index;
        }
      }
  }
  return best;
}

void Navigation::Impl::find_moves() {
  moves.assign(static_cast<std::size_t>(count()), 0);
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      if (!open_cell(x, z)) continue;
      std::uint8_t allowed = 0;
      for (int k = 0; k < 8; ++k) {
        const int ax = x + kStepX[k], az = z + kStepZ[k];
        if (!open_cell(ax, az)) continue;
        // No corner cutting.
        if (k >= kFirstDiagonal && (!open_cell(ax, z) || !open_cell(x, az))) continue;
        allowed = static_cast<std::uint8_t>(allowed | (1u << k));
      }
      moves[static_cast<std::size_t>(z * nx + x)] = allowed;
    }
}

Navigation::Impl::Open Navigation::Impl::next_open() {
  while (first_open[static_cast<unsigned>(lowest_f) & (kOpenSlots - 1)] < 0) ++lowest_f;
  int& first = first_open[static_cast<unsigned>(lowest_f) & (kOpenSlots - 1)];
  const Open entry = opened[static_cast<std::size_t>(first)];
  first = entry.after;
  --open_count;
  return entry;
}

bool Navigation::Impl::search_cells(int start, int goal) {
  if (++search == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    std::fill(closed.begin(), closed.end(), 0);
    search = 1;
  }
  const int gx = goal % nx, gz = goal / nx;
  opened.clear();
  std::fill(std::begin(first_open), std::end(first_open), -1);
  open_count = 0;
  auto ucell = [](int c) { return static_cast<std::size_t>(c); };
  cost[ucell(start)] = 0;
  parent[ucell(start)] = -1;
  seen[ucell(start)] = search;
  int h0 = heuristic(start % nx, start / nx, gx, gz);
  lowest_f = h0;
  open_cell_at(h0, h0, start);
  int best = start, best_h = h0;
  bool reached = false;
  // The steps to the neighbours as offsets in the grid.
  int step[8];
  for (int k = 0; k < 8; ++k) step[k] = kStepX[k] + kStepZ[k] * nx;
  while (open_count > 0) {
    const Open node = next_open();
    if (closed[ucell(node.cell)] == search) continue;
    closed[ucell(node.cell)] = search;
    int g = cost[ucell(node.cell)];
    if (node.h < best_h || (node.h == best_h && g < cost[ucell(best)])) {
      best = node.cell;
      best_h = node.h;
    }
    if (node.cell == goal) {
      reached = true;
      break;
    }
    const int x = node.cell % nx, z = node.cell / nx;
    const unsigned allowed = moves[ucell(node.cell)];
    for (int k = 0; k < 8; ++k) {
      if ((allowed & (1u << k)) == 0) continue;
      const bool diagonal = k >= kFirstDiagonal;
      const int next = node.cell + step[k];
      if (closed[ucell(next)] == search) continue;
      int ng = g + (diagonal ? kDiagonal : kStraight);
      if (seen[ucell(next)] == search && ng >= cost[ucell(next)]) continue;
      seen[ucell(next)] = search;
      cost[ucell(next)] = ng;
      parent[ucell(next)] = node.cell;
      int h = heuristic(x + kStepX[k], z + kStepZ[k], gx, gz);
      open_cell_at(ng + h, h, next);
    }
  }
  cells.clear();
  for (int c = reached ? goal : best; c >= 0; c = parent[ucell(c)]) cells.push_back(c);
  std::reverse(cells.begin(), cells.end());
  return reached;
}

bool Navigation::Impl::line_clear(Vec3 a, Vec3 b) const {
  // Walks the cells the segment crosses; where it passes exactly through a
  // corner both cells beside it must be open.
  float ax = (a.x - min.x) / cell, az = (a.z - min.z) / cell;
  float bx = (b.x - min.x) / cell, bz = (b.z - min.z) / cell;
  int x = axis_cell(a.x - min.x, cell, nx, span_x), z = axis_cell(a.z - min.z, cell, nz, span_z);
  const int ex = axis_cell(b.x - min.x, cell, nx, span_x),
            ez = axis_cell(b.z - min.z, cell, nz, span_z);
  if (!open_near(x, z) || !open_near(ex, ez)) return false;
  float dx = bx - ax, dz = bz - az;
  int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  int sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
  constexpr float inf = std::numeric_limits<float>::infinity();
  float step_x = sx != 0 ? 1.0f / std::fabs(dx) : inf;
  float step_z = sz != 0 ? 1.0f / std::fabs(dz) : inf;
  float next_x = sx > 0 ? (static_cast<float>(x) + 1 - ax) * step_x
                        : (sx < 0 ? (ax - static_cast<float>(x)) * step_x : inf);
  float next_z = sz > 0 ? (static_cast<float>(z) + 1 - az) * step_z
                        : (sz < 0 ? (az - static_cast<float>(z)) * step_z : inf);
  int guard = std::abs(ex - x) + std::abs(ez - z) + 2;
  // The walk ends at the first cell not open, so it never gets further than
  // the border round the grid: cells are followed by their index alone.
  const std::ptrdiff_t across = sx, along = static_cast<std::ptrdiff_t>(sz) * stride;
  const std::uint8_t* here = blocked.data() + bordered(x, z);
  const std::uint8_t* const end = blocked.data() + bordered(ex, ez);
  while (here != end && guard-- > 0) {
    if (std::fabs(next_x - next_z) < 1e-5f) {
      if (here[across] != 0 || here[along] != 0) return false;
      here += across + along;
      next_x += step_x;
      next_z += step_z;
    } else if (next_x < next_z) {
      here += across;
      next_x += step_x;
    } else {
      here += along;
      next_z += step_z;
    }
    if (*here != 0) return false;
  }
  return true;
}

bool Navigation::Impl::search_for(NavAgent* agent, int start, int goal) {
  if (agent == nullptr) return search_cells(start, goal);
  const std::uint32_t asked = ++agent->searches_asked_;
  int oldest = 0;
  for (int i = 0; i < NavAgent::kKeptSearches; ++i) {
    const NavAgent::Search& kept = agent->searches_[i];
    if (kept.start == start && kept.goal == goal && kept.bake == bake_generation) {
      cells.assign(kept.cells.begin(), kept.cells.end());
      agent->search_used_[i] = asked;
      return kept.reached;
    }
    if (asked - agent->search_used_[i] > asked - agent->search_used_[oldest]) oldest = i;
  }
  const bool reached = search_cells(start, goal);
  agent->search_used_[oldest] = asked;
  NavAgent::Search& kept = agent->searches_[oldest];
  if (cells.size() > kKeptSearchCells) {
    kept.start = -1;  // too long to keep: the slot matches nothing
    return reached;
  }
  // Room for the longest path a battle ground needs, taken once, so that a
  // longer path found late in a battle allocates nothing.
  if (kept.cells.capacity() == 0) kept.cells.reserve(kKeptSearchCells);
  kept.start = start;
  kept.goal = goal;
  kept.bake = bake_generation;
  kept.reached = reached;
  kept.cells.assign(cells.begin(), cells.end());
  return reached;
}

template <class Corners>
bool Navigation::Impl::plan(Vec3 from, Vec3 to, Corners& out, bool& reaches, NavAgent* agent,
                            bool straight_blocked) {
  out.clear();
  reaches = false;
  if (!baked) {
    out.push_back({to.x, from.y, to.z});
    reaches = true;
    return true;
  }
  int own = cell_of(from);
  int wanted = cell_of(to);
  // Nothing in the way: straight there, with no search.
  if (!straight_blocked && line_clear(from, to)) {
    out.push_back({to.x, from.y, to.z});
    reaches = true;
    return true;
  }
  int start = nearest_open(own);
  int goal = nearest_open_goal(wanted);
  if (start < 0 || goal < 0) return false;
  bool reached = search_for(agent, start, goal);
  reaches = reached && goal == wanted && open_point(to);
  // Corner candidates: where the agent stands, the cells' centres, and the
  // destination in place of the last centre when it is reached.
  points.clear();
  points.push_back(from);
  for (int c : cells) points.push_back(centre(c, from.y));
  // Standing on an open cell, the agent walks from where it is, not from
  // the cell's centre.
  if (own == start && cells.size() > 1) points.erase(points.begin() + 1);
  if (reaches) points.back() = {to.x, from.y, to.z};
  // Keep only the corners the straight line cannot skip.
  std::size_t anchor = 0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    if (!line_clear(points[anchor], points[i + 1])) {
      out.push_back(points[i]);
      anchor = i;
    }
  if (points.size() > 1) out.push_back(points.back());
  return true;
}

Navigation::Impl::LastLeg Navigation::Impl::last_leg(const NavAgent& agent, Vec3 position) const {
  if (agent.path_.empty()) return LastLeg::blocked;
  const std::size_t last = agent.path_.size() - 1;
  const bool from_here = agent.path_next_ >= last;
  if (line_clear(from_here ? position : agent.path_[last - 1], agent.destination_))
    return LastLeg::clear;
  return from_here ? LastLeg::blocked_from_here : LastLeg::blocked;
}

void Navigation::Impl::walk(NavAgent& agent, float dt) {
  Object& o = agent.object();
  Vec3 position = o.position();
  // Where the object stands now, as its position reads.
  Vec3 here = position;
  // An agent stands on the walking surface, whatever height it was placed
  // at: a Drovak put back a little above the ground lands on it.
  if (baked && position.y != min.y) {
    position.y = min.y;
    o.set_position(position);
    here = o.position();
    agent.last_position_.y = min.y;
  }
  if (agent.has_destination_) {
    std::int64_t wanted = baked ? destination_cell(agent.destination_) : 0;
    // Mostly the agent stands where its last step and the crowd left it,
    // and nothing is measured.
    const Vec3 left_at = agent.last_position_;
    const bool displaced = (position.x != left_at.x || position.z != left_at.z) &&
                           flat(position - left_at).length() > kDisplacedCells * cell;
    const bool replan = agent.planned_bake_ != bake_generation || displaced;
    const LastLeg leg = !replan && wanted != agent.planned_cell_ && agent.reaches_destination_
                            ? last_leg(agent, position)
                            : LastLeg::blocked;
    if (leg == LastLeg::clear) {
      // The destination moved to another cell still in clear sight of where
      // the last leg begins: the path holds with its end moved, no search.
      agent.path_.back() = {agent.destination_.x, position.y, agent.destination_.z};
      agent.path_next_ = std::min(agent.path_next_, agent.path_.size() - 1);
      agent.planned_cell_ = wanted;
    } else if (wanted != agent.planned_cell_ || replan) {
      plan(position, agent.destination_, agent.path_, agent.reaches_destination_, &agent,
           leg == LastLeg::blocked_from_here);
      agent.path_next_ = 0;
      agent.planned_cell_ = wanted;
      agent.planned_bake_ = bake_generation;
    } else if (agent.reaches_destination_) {
      // The destination moved within its cell: follow it without a search.
      agent.path_.back() = {agent.destination_.x, position.y, agent.destination_.z};
    }
  }
  agent.last_position_ = position;
  agent.velocity_ = {};
  if (agent.is_stopped || agent.path_.empty() || dt <= 0) return;
  // The way to the next corner is measured once, for the distance left and
  // for the first stretch walked. When it alone leaves more than a step
  // before the stopping distance, so does the whole path (a sum of lengths
  // only grows), and the corners beyond need no measuring.
  const float step_length = agent.speed * dt;
  const std::size_t corners = agent.path_.size();
  const float first_leg =
      agent.path_next_ < corners ? flat(agent.path_[agent.path_next_] - here).length() : 0.0f;
  float budget = step_length;
  if (!(first_leg - agent.stopping_distance >= step_length)) {
    const float remaining = distance_along(agent.path_, agent.path_next_, here);
    budget = std::min(step_length, remaining - agent.stopping_distance);
  }
  if (budget <= 0) return;
  Vec3 p = position;
  // The first stretch starts where the first leg was measured from, when
  // the landing above left the agent where it stood across the ground.
  bool first_measured = here.x == position.x && here.z == position.z;
  while (budget > 0 && agent.path_next_ < corners) {
    Vec3 to = flat(agent.path_[agent.path_next_] - p);
    float d = first_measured ? first_leg : to.length();
    first_measured = false;
    if (d <= budget) {
      p.x += to.x;
      p.z += to.z;
      budget -= d;
      ++agent.path_next_;
    } else {
      p += to * (budget / d);
      budget = 0;
    }
  }
  p.y = position.y;
  Vec3 moved = p - position;
  o.set_position(p);
  agent.last_position_ = p;
  agent.velocity_ = moved / dt;
  if (moved.length() < 1e-6f) return;
  // The turn from the heading across the ground to the way it walks.
  const Quat facing = o.rotation();
  const Vec3 ahead = facing * Vec3{0, 0, 1};
  float turn;
  if (ahead.x * ahead.x + ahead.z * ahead.z > 1e-6f) {
    turn = portable::atan2(ahead.z * moved.x - ahead.x * moved.z,
                           ahead.x * moved.x + ahead.z * moved.z) *
           kRadToDeg;
  } else {  // facing straight up or down: turn by the heading it keeps
    const float heading = portable::atan2(moved.x, moved.z) * kRadToDeg;
    turn = wrap_degrees(heading - facing.euler_angles().y + 180.0f) - 180.0f;
  }
  float most = agent.angular_speed * dt;
  turn = std::clamp(turn, -most, most);
  o.set_rotation(Quat::yaw(turn) * facing);
}

void Navigation::Impl::keep_apart() {
  const std::size_t n = crowd.size();
  if (n < 2) return;
  // Sweep along x for the pairs that overlap: in order of x, an agent can
  // only be near those that follow it within the widest reach. The order is
  // kept from step to step, so sorting it again is nearly free; ties keep
  // the order of the crowd, so the pairs are met in the same order on every
  // run.
  if (by_x.size() != n) {
    by_x.resize(n);
    for (std::size_t i = 0; i < n; ++i) by_x[i].member = static_cast<std::uint32_t>(i);
  }
  // Held here, not read back through the vectors: every store to a shift
  // or a spot could, as far as the compiler knows, be one to them.
  Member* const members = crowd.data();
  Swept* const swept = by_x.data();
  // The spots are read in the last step's order along x: each agent's once,
  // for both copies.
  float widest = 0;
  for (std::size_t k = 0; k < n; ++k) {
    Swept& entry = swept[k];
    Member& member = members[entry.member];
    const Vec3 p = member.object->position();
    const float radius = member.agent->radius;
    member.x = p.x;
    member.y = p.y;
    member.z = p.z;
    entry = {p.x, p.z, radius, entry.member};
    widest = std::max(widest, radius);
  }
  auto before = [](const Swept& a, const Swept& b) {
    return a.x < b.x || (a.x == b.x && a.member < b.member);
  };
  // Insertion sort: agents move little between steps, and it needs no room.
  for (std::size_t k = 1; k < n; ++k) {
    const Swept moving = swept[k];
    std::size_t l = k;
    for (; l > 0 && before(moving, swept[l - 1]); --l) swept[l] = swept[l - 1];
    swept[l] = moving;
  }
  overlapping.clear();
  for (std::size_t k = 0; k < n; ++k) {
    const Swept a = swept[k];
    const float reach = a.radius + widest;
    for (std::size_t l = k + 1; l < n; ++l) {
      const Swept& b = swept[l];
      if (b.x - a.x >= reach) break;
      const float dz = a.z - b.z;
      // As far apart across z as the reach, the two cannot overlap: most of
      // the agents met in the sweep are left at that.
      if (std::fabs(dz) >= reach) continue;
      const float apart = a.radius + b.radius;
      const float dx = a.x - b.x;
      // Written so that an agent at no number (a hand-edited store can put
      // one there) overlaps nobody.
      const float square = dx * dx + dz * dz;
      if (!(square < apart * apart)) continue;
      // The pair in the order of the crowd, so that its parting direction
      // does not depend on which of the two lies further along x.
      const std::uint32_t first = std::min(a.member, b.member);
      const std::uint32_t second = std::max(a.member, b.member);
      // A walking agent makes way for a stopped one, which keeps its place:
      // a crowd behind does not shove the front row on.
      const bool first_stopped = members[first].stopped;
      const bool second_stopped = members[second].stopped;
      const float share = first_stopped == second_stopped ? 0.5f : (first_stopped ? 0.0f : 1.0f);
      const Pair pair{first, second, apart, share};
      overlapping.push_back(pair);
      // The first pass parts the pair as it is found. From the first to the
      // second is the sweep's difference or the one taken the other way
      // round, the exact negation of it: the square is the same.
      if (first == a.member) {
        part_pair(members, pair, dx, dz, square);
      } else {
        part_pair(members, pair, b.x - a.x, b.z - a.z, square);
      }
    }
  }
  if (overlapping.empty()) return;
  move_crowd_aside();
  // One pass parts each pair, but in a crowd pressing on one point a pair
  // parted may be pushed together again by its other neighbours: a few
  // passes over the pairs found, while any still overlaps.
  for (int pass = 1; pass < kPartingPasses; ++pass)
    if (!part_overlapping()) return;
}

bool Navigation::Impl::part_overlapping() {
  Member* const members = crowd.data();
  bool overlapped = false;
  for (const Pair& pair : overlapping) {
    const Member& first = members[pair.first];
    const Member& second = members[pair.second];
    const float dx = first.x - second.x, dz = first.z - second.z;
    const float square = dx * dx + dz * dz;
    if (!(square < pair.apart * pair.apart)) continue;
    overlapped = true;
    part_pair(members, pair, dx, dz, square);
  }
  move_crowd_aside();
  return overlapped;
}

void Navigation::Impl::move_crowd_aside() {
  // Held here: the stores into the objects below might, as far as the
  // compiler knows, change the crowd or the grid.
  Member* const members = crowd.data();
  const std::size_t n = crowd.size();
  const bool check_cells = baked;
  const CellLookup cells_of = lookup();
  for (std::size_t i = 0; i < n; ++i) {
    Member& member = members[i];
    const float shift_x = member.shift_x, shift_z = member.shift_z;
    if (both_zero(shift_x, shift_z)) continue;
    member.shift_x = 0;
    member.shift_z = 0;
    Object& o = *member.object;
    // One under a parent may have been carried along with it.
    const Vec3 p = member.top ? Vec3{member.x, member.y, member.z} : o.position();
    // The height gets a zero added, as a full sum would: -0 comes out 0.
    Vec3 to{p.x + shift_x, p.y + 0.0f, p.z + shift_z};
    if (check_cells && !cells_of.open(to.x, to.z)) {
      const Vec3 along_x{p.x + shift_x, p.y, p.z}, along_z{p.x, p.y, p.z + shift_z};
      if (cells_of.open(along_x.x, along_x.z)) {
        to = along_x;
      } else if (cells_of.open(along_z.x, along_z.z)) {
        to = along_z;
      } else {
        member.x = p.x;
        member.y = p.y;
        member.z = p.z;
        continue;
      }
    }
    // Moved by the crowd, not by something else: no cause to plan again.
    member.agent->last_position_ = to;
    if (member.top) {
      o.set_local_position(to);
      member.x = to.x;
      member.y = to.y;
      member.z = to.z;
    } else {
      o.set_position(to);
      // Under a parent the position comes back through the parent's
      // transform, rounded.
      const Vec3 now = o.position();
      member.x = now.x;
      member.y = now.y;
      member.z = now.z;
    }
  }
}

// --- NavAgent -------------------------------------------------------------------

void NavAgent::attached() {
  last_position_ = object().position();
  world().navigation().add(*this);
}
NavAgent::~NavAgent() { world().navigation().remove(*this); }

float NavAgent::remaining_distance() const {
  const Vec3 here = object().position();
  if (path_.empty()) return has_destination_ ? flat(destination_ - here).length() : 0.0f;
  return distance_along(path_, path_next_, here);
}

// --- Navigation -----------------------------------------------------------------

Navigation::Navigation(World& world) : world_(world), impl_(new Impl) {}
Navigation::~Navigation() { delete impl_; }

void Navigation::bake(Vec3 min, Vec3 max, float cell_size, float agent_radius) {
  Impl& m = *impl_;
  m.cell = cell_size > 0 ? cell_size : 1.0f;
  m.min = min;
  m.nx = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / m.cell - 1e-4f)));
  m.nz = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / m.cell - 1e-4f)));
  auto n = static_cast<std::size_t>(m.count());
  m.span_x = static_cast<float>(m.nx);
  m.span_z = static_cast<float>(m.nz);
  m.stride = m.nx + 2;
  m.blocked.assign(static_cast<std::size_t>(m.stride) * static_cast<std::size_t>(m.nz + 2), 1);
  for (int z = 0; z < m.nz; ++z)
    std::fill_n(m.blocked.begin() + static_cast<std::ptrdiff_t>(m.bordered(0, z)), m.nx, 0);
  m.cost.assign(n, 0);
  m.parent.assign(n, -1);
  m.seen.assign(n, 0);
  m.closed.assign(n, 0);
  m.search = 0;
  m.opened.reserve(n);
  m.cells.reserve(n);
  m.points.reserve(n + 2);
  m.scenery.clear();
  world_.physics().static_solids(m.scenery);
  const float ground_low = std::min(min.y, max.y), ground_high = std::max(min.y, max.y) + kHeadroom;
  for (const Collider* c : m.scenery) {
    if (carries_agent(c->object())) continue;
    Vec3 lo, hi;
    c->world_bounds(lo, hi);
    if (hi.y < ground_low || lo.y > ground_high) continue;
    int x0 = m.cell_x(lo.x - agent_radius), x1 = m.cell_x(hi.x + agent_radius);
    int z0 = m.cell_z(lo.z - agent_radius), z1 = m.cell_z(hi.z + agent_radius);
    // Test each centre at the shape's middle height, where its footprint is
    // widest for an upright wall, pillar or crate.
    float y = std::clamp((lo.y + hi.y) * 0.5f, lo.y, hi.y);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        Vec3 p = m.centre(z * m.nx + x, y);
        if (c->signed_distance(p) < agent_radius) m.blocked[m.bordered(x, z)] = 1;
      }
  }
  m.find_moves();
  m.destination_known = false;
  m.known_goal_cell = -1;
  m.baked = true;
  ++m.bake_generation;
}

bool Navigation::baked() const { return impl_->baked; }

bool Navigation::walkable(Vec3 point) const { return !impl_->baked || impl_->open_point(point); }

bool Navigation::find_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  bool reaches = false;
  return impl_->plan(from, to, corners, reaches, nullptr);
}

void Navigation::add(NavAgent& a) { impl_->agents.push_back(&a); }
void Navigation::remove(NavAgent& a) {
  auto& v = impl_->agents;
  v.erase(std::remove(v.begin(), v.end(), &a), v.end());
}

void Navigation::step(float dt) {
  Impl& m = *impl_;
  m.crowd.clear();
  for (NavAgent* a : m.agents) {
    const Object& o = a->object();
    if (!a->enabled || o.destroy_pending() || !o.active_in_hierarchy()) {
      a->velocity_ = {};
      continue;
    }
    m.walk(*a, dt);
    if (a->radius > 0)
      m.crowd.push_back({a, &a->object(), a->object().parent() == nullptr, a->is_stopped});
  }
  m.keep_apart();
}

}  // namespace vx
