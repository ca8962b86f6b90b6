#!/usr/bin/env bash
# Installs the Debian packages Quorvex needs when any is missing, then configures and
# builds. Sourced by the other scripts; the build folder and extra CMake options come
# from QUORVEX_BUILD_DIR and QUORVEX_CMAKE_ARGS.
set -euo pipefail

QUORVEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUORVEX_BUILD_DIR=${QUORVEX_BUILD_DIR:-$QUORVEX_ROOT/build}

# To build, test and run (libxkbcommon-dev: Qt's configuration looks for it; xvfb, xdotool,
# xclip and libxcb1-dev: the tests that start the real window on an X server of their own,
# openbox and x11-utils (xprop, xwininfo) their part under a window manager;
# pybind11-dev, python3-pybind11, python3-dev and python3-numpy: the Python module).
quorvex_packages=(
  cmake g++ make pkg-config help2man
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev libxkbcommon-dev zlib1g-dev libfreetype-dev
  fonts-dejavu-core fonts-dejavu-extra librsvg2-bin
  xvfb xdotool xclip libxcb1-dev openbox x11-utils
  pybind11-dev python3-pybind11 python3-dev python3-numpy
)
# To build the web page (scripts/web.sh): emscripten, whose own scripts run on nodejs.
quorvex_web_packages=(emscripten nodejs)
# To make the Debian package: CPack finds the programs with file and their libraries'
# packages with dpkg-shlibdeps (dpkg-dev).
quorvex_package_tools=(dpkg-dev file)
# To check it and the desktop data (man-db comes with lintian), to read the voxel outputs
# back as numpy and scipy users would, the animations as Pillow's APNG decoder does, to
# test the Python module (Debian's own python3 runs those tests, its Dask front end on a
# local cluster), and to build the web page and test it in headless Chromium.
quorvex_check_tools=("${quorvex_package_tools[@]}" desktop-file-utils appstream lintian
                     python3-numpy python3-scipy python3-pytest python3-hypothesis python3-pil
                     python3-dask python3-distributed
                     "${quorvex_web_packages[@]}" chromium)

# quorvex_install_packages PACKAGE...: installs those that are missing, with sudo when
# not run as root. apt's long output goes to a log file, kept only when a step fails.
quorvex_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # sudo's env_reset drops variables set in front of it, so env passes this one through.
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "$0: these Debian packages are missing; run it as root or install sudo: ${missing[*]}" >&2
      exit 1
    fi
    # Asks for the password now, on the terminal, not into the log.
    sudo -v
    apt=(sudo "${apt[@]}")
  fi
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/quorvex-apt.XXXXXX.log")
  echo "Updating the package lists (apt-get update)"
  "${apt[@]}" update >>"$log" 2>&1 || { echo "apt-get update failed; its output: $log" >&2; exit 1; }
  echo "Installing ${missing[*]}"
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1 ||
    { echo "apt-get install failed; its output: $log" >&2; exit 1; }
  rm -f "$log"
}

# quorvex_install_missing [PACKAGE...]: the packages above and the given ones.
quorvex_install_missing() {
  quorvex_install_packages "${quorvex_packages[@]}" "$@"
}

quorvex_build() {
  # shellcheck disable=SC2086
  cmake -S "$QUORVEX_ROOT" -B "$QUORVEX_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${QUORVEX_CMAKE_ARGS:-}
  cmake --build "$QUORVEX_BUILD_DIR" -j"$(nproc)"
}
