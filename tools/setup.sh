#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages) and configures and builds the project.
# Usage: tools/setup.sh [build-dir]   (default: build); SMK_CMAKE_ARGS adds configure options,
# SMK_WERROR=ON|OFF turns warnings as errors on or off (an existing build folder is reconfigured).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"

PACKAGES=(build-essential cmake ninja-build pkg-config git python3
  libbullet-dev libsdl2-dev libepoxy-dev libopenal-dev nlohmann-json3-dev libsqlite3-dev
  libstb-dev libcli11-dev libspdlog-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth mesa-utils libgl1-mesa-dri imagemagick python3)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

WERROR_ARG=()
[ -n "${SMK_WERROR:-}" ] && WERROR_ARG=("-DSMK_WERROR=$SMK_WERROR")
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SMK_CMAKE_ARGS:-} "${WERROR_ARG[@]}"
elif [ ${#WERROR_ARG[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${WERROR_ARG[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
