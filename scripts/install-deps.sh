#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test.
# Only what is missing is installed; as root directly, otherwise with sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
  emscripten nodejs fonttools chromium
)

# npm comes with some builds of nodejs and is Debian's package of its own
# with others; only a machine without it gets Debian's.
if ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null; then
  run=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
