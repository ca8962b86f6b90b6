#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and runs the whole test suite,
# the checks of the Debian package (label package) included.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quorvex_install_missing "${quorvex_check_tools[@]}"
quorvex_build
cd "$QUORVEX_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
