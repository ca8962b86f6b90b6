#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and makes the Debian package
# (CPack). The last line printed is the package's path:
#   sudo apt install "$(realpath "$(scripts/package.sh | tail -n 1)")"
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quorvex_install_missing "${quorvex_package_tools[@]}"
quorvex_build
log=$(cmake --build "$QUORVEX_BUILD_DIR" --target package 2>&1) || { echo "$log" >&2; exit 1; }
echo "$log"
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$log" | tail -n 1)
[ -f "$deb" ] || { echo "cpack named no package" >&2; exit 1; }
echo "$deb"
