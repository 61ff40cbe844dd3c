#!/usr/bin/env bash
# Builds the fuzz preset (clang 14, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each fuzz target for SECONDS (default 60), starting
# from its seed corpus in fuzz/corpus/<target>. What a run adds to the corpus
# stays in build/fuzz/corpus; an input that breaks a target is kept in
# build/fuzz/artifacts/<target>/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(fuzz_script_parser fuzz_store_load fuzz_battle_restore fuzz_event_writer)

missing=()
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  run=()
  [[ $(id -u) -eq 0 ]] || run=(sudo)
  DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake --preset fuzz
cmake --build --preset fuzz

failed=()
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  artifacts="build/fuzz/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  echo "== $t for ${seconds} s"
  if build/fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t" 2>"build/fuzz/$t.log"; then
    grep -E "^stat::number_of_executed_units" "build/fuzz/$t.log" || true
  else
    failed+=("$t")
    grep -a -E "fuzz check failed|runtime error|^SUMMARY|ERROR: (Address|Leak)Sanitizer|ERROR: libFuzzer: (timeout|out-of-memory)" \
      "build/fuzz/$t.log" | head -5 | cut -c1-400 || true
    echo "$t failed: input kept in $artifacts, log in build/fuzz/$t.log"
  fi
done
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
