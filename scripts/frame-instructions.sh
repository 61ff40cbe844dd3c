#!/usr/bin/env bash
# Instructions a headless battle frame costs, counted exactly by callgrind:
# the same 3,000 frames of the same battle on every run, so two builds
# compare to the instruction, whatever else the machine is doing.
#
#   scripts/frame-instructions.sh [--bench PATH] [DROVAKS ...]   (25 50 100)
set -euo pipefail
cd "$(dirname "$0")/.."

bench=""
if [[ "${1:-}" == "--bench" ]]; then
  bench="$2"
  shift 2
fi
if [[ -z "$bench" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target vx_bench >/dev/null
  bench=build/release/vx_bench
fi
command -v valgrind >/dev/null || { echo "frame-instructions: needs valgrind" >&2; exit 2; }
counts=("$@")
if [[ ${#counts[@]} -eq 0 ]]; then counts=(25 50 100); fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for n in "${counts[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$n.out" "$bench" \
    --benchmark_filter="BM_BattleFrameCounted/$n/" >/dev/null 2>&1
  # World::step's inclusive count over all its calls: the timed frames and
  # the warm-up before them, which are the same every run too.
  callgrind_annotate --inclusive=yes --tree=caller "$out/$n.out" 2>/dev/null | python3 -c '
import re, sys
n = sys.argv[1]
lines = sys.stdin.read().splitlines()
for i, line in enumerate(lines):
    if re.search(r"\*\s+\S*:vx::World::step\(double, double\)", line):
        total = int(line.split()[0].replace(",", ""))
        calls = 0
        j = i - 1
        while j >= 0 and "<" in lines[j]:
            m = re.search(r"\((\d[\d,]*)x\)", lines[j])
            if m:
                calls += int(m.group(1).replace(",", ""))
            j -= 1
        print(f"{n} Drovaks: {total // max(calls, 1)} instructions a frame over {calls} frames")
        sys.exit(0)
sys.exit(f"{n} Drovaks: no count")
' "$n"
done
