#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# game. Without a window front end (or without a display) it runs the
# application headless and prints the screens it passes through.
#
# With --web it builds the browser version instead and serves it on
# 127.0.0.1 (--host ADDRESS to serve it elsewhere, for instance 0.0.0.0 so a
# phone on the same network can play; --port N, 8080 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == "--web" ]]; then
  shift
  host=127.0.0.1
  port=8080
  while (($#)); do
    case "$1" in
      --host) host="$2"; shift 2 ;;
      --port) port="$2"; shift 2 ;;
      *) echo "play.sh --web: unknown option $1 (takes --host ADDRESS and --port N)" >&2; exit 2 ;;
    esac
  done
  bash scripts/install-deps.sh
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web
  cmake --build --preset web
  exec node scripts/serve-web.mjs build/web/site --host "$host" --port "$port"
fi
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [[ -x build/release/app/desktop/vantorix && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
  exec build/release/app/desktop/vantorix "$@"
fi
echo "No display found: running the game headless." >&2
exec build/release/vantorix-sim scripts/tour.vxs
