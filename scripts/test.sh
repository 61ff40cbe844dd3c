#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration and runs every test,
# then checks that the WebAssembly build plays the same game and plays the
# browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug
# The WebAssembly build prints the same bytes as the native one.
bash scripts/same-bytes.sh build/debug/vantorix-sim
# The browser build, played in headless Chromium.
export NODE_PATH=/usr/share/nodejs
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && npm test)
