#!/usr/bin/env bash
# Plays one battle with the autopilot on each of 20 seeds (or the seeds
# given) and sums up how the battle went: battles won, the median game time
# to a win, kills per game minute and squad members lost per battle. It
# measures the balance and the autopilot, not the machine: every figure is
# in game time, the same on every build.
#
#   scripts/autopilot-bench.sh [--sim PATH] [SEED ...]
set -euo pipefail
cd "$(dirname "$0")/.."

sim=""
if [[ "${1:-}" == "--sim" ]]; then
  sim="$2"
  shift 2
fi
if [[ -z "$sim" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target vantorix-sim >/dev/null
  sim=build/release/vantorix-sim
fi
seeds=("$@")
if [[ ${#seeds[@]} -eq 0 ]]; then seeds=($(seq 1 20)); fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for seed in "${seeds[@]}"; do
  line=$("$sim" --autopilot --seed "$seed" 2>/dev/null | grep '"event":"autopilot"' || true)
  if [[ -z "$line" ]]; then
    echo "seed $seed: no result" >&2
    continue
  fi
  won=$(sed -E 's/.*"won":([0-9]+).*/\1/' <<<"$line")
  won_at=$(sed -E 's/.*"won_at":([0-9.]+|null).*/\1/' <<<"$line")
  game_time=$(sed -E 's/.*"game_time":([0-9.]+).*/\1/' <<<"$line")
  kills=$(sed -E 's/.*"kills":([0-9]+).*/\1/' <<<"$line")
  lost=$(sed -E 's/.*"troopers_lost":([0-9]+).*/\1/' <<<"$line")
  # The fighting ends with the win or with the fall of the last trooper.
  fought=$([[ "$won" == 1 ]] && echo "$won_at" || echo "$game_time")
  printf 'seed %-3s %s  kills %3s  troopers lost %s  game time %7.1f s\n' "$seed" \
    "$([[ "$won" == 1 ]] && echo won || echo lost)" "$kills" "$lost" "$fought"
  echo "$won $fought $kills $lost" >>"$results"
done

median=$(awk '$1 == 1 { print $2 }' "$results" | sort -n |
  awk '{ t[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print t[(NR + 1) / 2];
                           else print (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
awk -v median="$median" '
  { battles++; won += $1; kills += $3; lost += $4; minutes += $2 / 60 }
  END {
    if (battles == 0) { print "no battles"; exit 1 }
    printf "battles won: %d of %d\n", won, battles
    if (median != "") printf "median game time to win: %.1f s (%.1f min)\n", median, median / 60
    else print "median game time to win: none won"
    printf "kills per game minute: %.2f\n", kills / minutes
    printf "troopers lost per battle: %.2f\n", lost / battles
  }' "$results"
