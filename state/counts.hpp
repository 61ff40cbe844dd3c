#pragma once
// Power-up charges and battle counts stay within a range the game can add
// to: a store file edited by hand, or damaged, may hold any int, and a
// pickup that adds to INT_MAX would overflow. Nothing the game itself writes
// comes near the bound: a battle has 100 Drovaks and a pickup gives a few
// charges.

namespace vx {

inline constexpr int kMaxCount = 999;

// `count` + `amount`, saturating at 0 and kMaxCount.
int add_to_count(int count, int amount);

}  // namespace vx
