#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvex.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The program's own rule: without a platform chosen on purpose it needs DISPLAY or
# WAYLAND_DISPLAY. Checked before minutes of installing and building, and said in one
# line, with the way to a picture all the same.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] \
   && ! [[ " $* " =~ \ --?(platform|display)\  ]]; then
  echo "No display to open the window on (no DISPLAY or WAYLAND_DISPLAY), so nothing was built; quorvex-render draws the frame into a PNG without one: $QUORVEX_BUILD_DIR/tools/quorvex-render --output frame.png (scripts/test.sh builds it)" >&2
  exit 1
fi
quorvex_install_missing
quorvex_build
if [ ! -x "$QUORVEX_BUILD_DIR/app/quorvex" ]; then
  echo "Built without the window (QUORVEX_BUILD_APP is OFF)."
  exit 0
fi
exec "$QUORVEX_BUILD_DIR/app/quorvex" "$@"
