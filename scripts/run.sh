#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvex.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quorvex_install_missing
quorvex_build
if [ ! -x "$QUORVEX_BUILD_DIR/app/quorvex" ]; then
  echo "Built. The window is not part of this build yet."
  exit 0
fi
exec "$QUORVEX_BUILD_DIR/app/quorvex" "$@"
