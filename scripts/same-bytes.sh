#!/usr/bin/env bash
# The simulator built natively and built for node (WebAssembly) must print the
# same bytes for the same script and seed: the browser and the desktop play
# the same battle. Usage: scripts/same-bytes.sh [NATIVE_SIM]  (defaults to the
# debug build's; the web preset is configured and built here).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/debug/vantorix-sim}
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web --target vantorix-sim
web=(node --no-experimental-fetch build/web/vantorix-sim.js)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for script in scripts/tour.vxs scripts/determinism/long-battle.vxs; do
  for seed in 3 11; do
    name=$(basename "$script" .vxs)-$seed
    native_rc=0 web_rc=0
    "$native" --seed "$seed" "$script" >"$out/$name.native" || native_rc=$?
    "${web[@]}" --seed "$seed" "$script" >"$out/$name.web" || web_rc=$?
    if ! tail -n 1 "$out/$name.native" | grep -q '"event":"end"'; then
      echo "FAILED: the native run of $script, seed $seed, did not reach its end (exit $native_rc)" >&2
      failed=1
    elif [[ $native_rc != "$web_rc" ]]; then
      echo "DIFFERENT: $script, seed $seed: exit $native_rc natively, $web_rc under node" >&2
      failed=1
    elif cmp -s "$out/$name.native" "$out/$name.web"; then
      echo "same bytes: $script, seed $seed ($(wc -l <"$out/$name.native") lines)"
    else
      echo "DIFFERENT: $script, seed $seed; first differing lines:" >&2
      diff "$out/$name.native" "$out/$name.web" | head -6 >&2
      failed=1
    fi
  done
done
exit $failed
