#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and makes the Debian packages
# (CPack): python3-quorvex, the Python module, and quorvex, the programs. Their paths are
# the last lines printed, the quorvex package's last of all:
#   sudo apt install "$(realpath "$(scripts/package.sh | tail -n 1)")"
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quorvex_install_missing "${quorvex_package_tools[@]}"
quorvex_build
log=$(cmake --build "$QUORVEX_BUILD_DIR" --target package 2>&1) || { echo "$log" >&2; exit 1; }
echo "$log"
debs=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$log")
deb=$(grep '/quorvex_[^/]*\.deb$' <<<"$debs" | tail -n 1) || true
[ -f "$deb" ] || { echo "cpack named no quorvex package" >&2; exit 1; }
grep -v '/quorvex_[^/]*\.deb$' <<<"$debs" || true
echo "$deb"
