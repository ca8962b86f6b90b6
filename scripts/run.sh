#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvex.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quorvex_install_missing
quorvex_build
if [ ! -x "$QUORVEX_BUILD_DIR/app/quorvex" ]; then
  echo "Built without the window (QUORVEX_BUILD_APP is OFF)."
  exit 0
fi
# The program's own rule: without a platform chosen on purpose it needs DISPLAY or
# WAYLAND_DISPLAY. Said here in one line too, with the way to a picture all the same.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] \
   && ! [[ " $* " =~ \ --?(platform|display)\  ]]; then
  echo "No display to open the window on; render a frame instead: $QUORVEX_BUILD_DIR/tools/quorvex-render --output frame.png" >&2
  exit 1
fi
exec "$QUORVEX_BUILD_DIR/app/quorvex" "$@"
