#!/usr/bin/env bash
# Installs the Debian packages Quorvex needs when any is missing, then configures and
# builds. Sourced by run.sh and test.sh; the build folder and extra CMake options come
# from QUORVEX_BUILD_DIR and QUORVEX_CMAKE_ARGS.
set -euo pipefail

QUORVEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUORVEX_BUILD_DIR=${QUORVEX_BUILD_DIR:-$QUORVEX_ROOT/build}

quorvex_packages=(
  cmake g++ make pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev zlib1g-dev
  fonts-dejavu-core fonts-dejavu-extra librsvg2-bin
)

quorvex_install_missing() {
  local missing=() p
  for p in "${quorvex_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local apt=(apt-get)
  [ "$(id -u)" -eq 0 ] || apt=(sudo apt-get)
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

quorvex_build() {
  # shellcheck disable=SC2086
  cmake -S "$QUORVEX_ROOT" -B "$QUORVEX_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${QUORVEX_CMAKE_ARGS:-}
  cmake --build "$QUORVEX_BUILD_DIR" -j"$(nproc)"
}
