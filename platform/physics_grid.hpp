#pragma once
// The grids that find what may touch what without trying every pair.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics_shapes.hpp"

namespace vx::physics {

constexpr float kGridCell = 2.0f;
constexpr int kMaxCellsPerAxis = 32;

// A uniform grid over the ground (x, z) holding items by the cells their
// bounds cover. Cells are hashed into buckets laid out in one array by a
// counting sort, so a rebuild costs a pass over the items and reuses its
// memory; within a cell, items keep the order they were inserted in. Items
// too large for the grid sit in a list every query visits.
class Grid {
 public:
  Grid() { finish(); }

  void clear(std::size_t item_count) {
    pending_.clear();
    oversize_.clear();
    if (visited_.size() < item_count) visited_.resize(item_count, 0);
  }

  void insert(std::uint32_t item, const Aabb& b) {
    insert(item, cell(b.min.x), cell(b.max.x), cell(b.min.z), cell(b.max.z));
  }

  void finish() {
    std::size_t buckets = 16;
    while (buckets < pending_.size()) buckets *= 2;
    mask_ = buckets - 1;
    starts_.assign(buckets + 1, 0);
    for (Entry& e : pending_) {
      e.bucket = static_cast<std::uint32_t>(bucket(e.key));
      ++starts_[e.bucket + 1];
    }
    for (std::size_t i = 0; i < buckets; ++i) starts_[i + 1] += starts_[i];
    fill_.assign(starts_.begin(), starts_.end() - 1);
    entries_.resize(pending_.size());
    for (const Entry& e : pending_) entries_[fill_[e.bucket]++] = e;
  }

  // The cells bounds cover: two bounds over the same cells have the same
  // items found for them while the grid is unchanged.
  struct Cells {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;

    Cells() : Cells(0, -1, 0, -1) {}
    Cells(int min_x, int max_x, int min_z, int max_z)
        : x0(min_x), x1(max_x), z0(min_z), z1(max_z), edges_{edge(x0), edge(x0 + 1),
                                                             edge(x1), edge(x1 + 1),
                                                             edge(z0), edge(z0 + 1),
                                                             edge(z1), edge(z1 + 1)} {}
    bool operator==(const Cells& o) const {
      return x0 == o.x0 && x1 == o.x1 && z0 == o.z0 && z1 == o.z1;
    }
    // Whether the bounds are over these cells, by a test that costs less
    // than finding their cells; it may say no for bounds that are.
    bool hold(const Aabb& b) const {
      return spans(edges_[0], edges_[1], b.min.x) && spans(edges_[2], edges_[3], b.max.x) &&
             spans(edges_[4], edges_[5], b.min.z) && spans(edges_[6], edges_[7], b.max.z);
    }

   private:
    // Cell numbers are within a million either way, so exact as floats.
    static float edge(int k) { return static_cast<float>(k); }
    // The cell of v is k when v / kGridCell lies in [k, k + 1).
    static bool spans(float k, float k_next, float v) {
      const float q = v / kGridCell;
      return q >= k && q < k_next;
    }
    float edges_[8];  // each cell number and the next, as floats
  };
  static Cells cells_of(const Aabb& b) {
    return {cell(b.min.x), cell(b.max.x), cell(b.min.z), cell(b.max.z)};
  }
  // As insert(item, b) for bounds b over these cells.
  void insert(std::uint32_t item, const Cells& c) { insert(item, c.x0, c.x1, c.z0, c.z1); }

  // Calls f once for every item whose cells meet the bounds: the oversize
  // items first, then cell by cell along x and z, within a cell in the
  // order of insertion.
  template <class F>
  void query(const Aabb& b, F&& f) {
    next_stamp();
    auto visit = [&](std::uint32_t item) {
      if (visited_[item] == stamp_) return;
      visited_[item] = stamp_;
      f(item);
    };
    for (std::uint32_t item : oversize_) visit(item);
    int x0 = cell(b.min.x), x1 = cell(b.max.x), z0 = cell(b.min.z), z1 = cell(b.max.z);
    if (x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
      // Wider than the grid is useful for: every item, by cell then item.
      wide_.clear();
      for (const Entry& e : pending_) wide_.push_back({e.key, e.item, e.item, 0});
      sort_wide(wide_);
      for (const WideEntry& e : wide_) visit(e.item);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        auto next = cell_items(key(x, z));
        for (std::uint32_t item = 0; next(item);) visit(item);
      }
  }

  // Visits the items of two grids in the order one grid holding both would:
  // `order_a` and `order_b` name each item's place in a common order, which
  // agrees with each grid's order of insertion, and f is given that place.
  template <class OrderA, class OrderB, class F>
  static void query_both(Grid& a, OrderA order_a, Grid& b, OrderB order_b, const Aabb& bounds,
                         F&& f) {
    a.next_stamp();
    b.next_stamp();
    auto visit = [&](Grid& g, std::uint32_t item, std::uint32_t place) {
      if (g.visited_[item] == g.stamp_) return;
      g.visited_[item] = g.stamp_;
      f(place);
    };
    // Two runs of items, each in order, merged.
    auto merge = [&](auto next_a, auto next_b) {
      std::uint32_t ia = 0, ib = 0;
      bool more_a = next_a(ia), more_b = next_b(ib);
      while (more_a || more_b) {
        if (more_a && (!more_b || order_a(ia) < order_b(ib))) {
          visit(a, ia, order_a(ia));
          more_a = next_a(ia);
        } else {
          visit(b, ib, order_b(ib));
          more_b = next_b(ib);
        }
      }
    };
    auto list = [](const std::vector<std::uint32_t>& items) {
      return [&items, i = std::size_t{0}](std::uint32_t& item) mutable {
        if (i == items.size()) return false;
        item = items[i++];
        return true;
      };
    };
    merge(list(a.oversize_), list(b.oversize_));
    int x0 = cell(bounds.min.x), x1 = cell(bounds.max.x);
    int z0 = cell(bounds.min.z), z1 = cell(bounds.max.z);
    if (x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
      // Wider than the grid is useful for: every item, by cell then place.
      std::vector<WideEntry>& all = a.wide_;
      all.clear();
      for (const Entry& e : a.pending_) all.push_back({e.key, order_a(e.item), e.item, 0});
      for (const Entry& e : b.pending_) all.push_back({e.key, order_b(e.item), e.item, 1});
      sort_wide(all);
      for (const WideEntry& e : all) visit(e.from == 0 ? a : b, e.item, e.place);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        const std::uint64_t k = key(x, z);
        merge(a.cell_items(k), b.cell_items(k));
      }
  }

 private:
  void insert(std::uint32_t item, int x0, int x1, int z0, int z1) {
    if (x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
      oversize_.push_back(item);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) pending_.push_back({key(x, z), item});
  }
  struct Entry {
    std::uint64_t key;
    std::uint32_t item;
    std::uint32_t bucket = 0;  // worked out once as the grid is finished
  };
  struct WideEntry {
    std::uint64_t key;
    std::uint32_t place;  // in the order the visits follow
    std::uint32_t item;
    int from;  // which of two merged grids
  };
  static void sort_wide(std::vector<WideEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const WideEntry& x, const WideEntry& y) {
      return x.key != y.key ? x.key < y.key : x.place < y.place;
    });
  }
  void next_stamp() {
    if (++stamp_ == 0) {
      std::fill(visited_.begin(), visited_.end(), 0);
      stamp_ = 1;
    }
  }
  // The items of one cell, in order of insertion, one per call.
  class CellItems {
   public:
    CellItems(const Grid& grid, std::uint64_t k)
        : grid_(grid),
          key_(k),
          i_(grid.starts_[grid.bucket(k)]),
          end_(grid.starts_[grid.bucket(k) + 1]) {}
    bool operator()(std::uint32_t& item) {
      for (; i_ < end_; ++i_)
        if (grid_.entries_[i_].key == key_) {
          item = grid_.entries_[i_++].item;
          return true;
        }
      return false;
    }

   private:
    const Grid& grid_;
    std::uint64_t key_;
    std::uint32_t i_, end_;
  };
  CellItems cell_items(std::uint64_t k) const { return CellItems(*this, k); }
  // The floor of v / kGridCell, kept within a million cells either way.
  // Truncated and stepped down by hand: a call to floor costs more than
  // the rest of a small query.
  static int cell(float v) {
    const float q = v / kGridCell;
    // Not a number: the far cell, where bounds that meet nothing go.
    if (!(q >= -1e6f)) return -1000000;
    if (q >= 1e6f) return 1000000;
    const int t = static_cast<int>(q);
    return static_cast<float>(t) > q ? t - 1 : t;
  }
  static std::uint64_t key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
  }
  std::size_t bucket(std::uint64_t k) const {
    const std::uint64_t mixed = (k ^ (k >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 40) & mask_;
  }

  std::vector<Entry> pending_;  // as inserted
  std::vector<Entry> entries_;  // by bucket, each bucket in insertion order
  std::vector<WideEntry> wide_;
  std::vector<std::uint32_t> starts_, fill_;
  std::size_t mask_ = 0;
  std::vector<std::uint32_t> oversize_;
  std::vector<std::uint32_t> visited_;
  std::uint32_t stamp_ = 0;
};

}  // namespace vx::physics
