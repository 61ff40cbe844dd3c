#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# game. Without a window front end (or without a display) it runs the
# application headless and prints the screens it passes through.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [[ -x build/release/app/desktop/vantorix && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
  exec build/release/app/desktop/vantorix "$@"
fi
echo "No display found: running the game headless." >&2
exec build/release/vantorix-sim scripts/tour.vxs
