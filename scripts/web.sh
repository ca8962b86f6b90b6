#!/usr/bin/env bash
# Installs what the web page needs (Debian's emscripten and nodejs), builds it into
# build-web/ (QUORVEX_WEB_BUILD_DIR) and prints the page's path as the last line: one
# file, quorvex.html, to open in a browser or to put on any static web server.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quorvex_install_packages "${quorvex_web_packages[@]}"
"$QUORVEX_ROOT/web/build_page.sh" "$QUORVEX_ROOT" "${QUORVEX_WEB_BUILD_DIR:-$QUORVEX_ROOT/build-web}"
