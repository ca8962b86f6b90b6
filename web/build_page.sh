#!/usr/bin/env bash
# build_page.sh SOURCE BUILD: builds the web page with Debian's emscripten into BUILD and
# prints the page's path. Status 77 (a skip for ctest) when emscripten is not installed.
set -euo pipefail
src=$1
out=$2
if ! command -v emcmake >/dev/null; then
  echo "emscripten is not installed (Debian's emscripten): the page is not built" >&2
  exit 77
fi
# emscripten's own JavaScript runs on Debian's node (its configuration names /usr/bin/node,
# set again here whatever node comes first on PATH) and finds Debian's acorn there.
export EM_NODE_JS=/usr/bin/node
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$out" -j"$(nproc)"
echo "$out/quorvex.html"
