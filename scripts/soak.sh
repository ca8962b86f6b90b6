#!/usr/bin/env bash
# The soak: builds the optimised build and runs the window's redraw the given number of
# times (100000 by default) on Qt's offscreen platform, with random slider moves, check
# box clicks and resizes. Fails when the resident memory grows after the first thousand
# redraws.
#
#   scripts/soak.sh [redraws]               the soak itself
#   scripts/soak.sh --valgrind [redraws]    a short run (300 by default) under
#                                           valgrind --leak-check=full; fails on any
#                                           definitely lost block allocated by our code
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

valgrind=0
if [ "${1:-}" = "--valgrind" ]; then
  valgrind=1
  shift
fi
redraws=${1:-$([ "$valgrind" -eq 1 ] && echo 300 || echo 100000)}

if [ "$valgrind" -eq 1 ]; then
  quorvex_install_missing valgrind
else
  quorvex_install_missing
fi
quorvex_build
soak="$QUORVEX_BUILD_DIR/bench/quorvex_soak"
export QT_QPA_PLATFORM=offscreen

if [ "$valgrind" -eq 0 ]; then
  exec "$soak" "$redraws"
fi

# A full leak check of the window's whole life. Qt, fontconfig and the like keep some
# memory for the life of the process, reported as "possibly lost" or "still reachable";
# a "definitely lost" block whose allocation passes through our code is our leak.
log="$QUORVEX_BUILD_DIR/soak-valgrind.log"
valgrind --leak-check=full --show-leak-kinds=definite --num-callers=40 --log-file="$log" \
  "$soak" "$redraws" --tolerance-kb 1000000
grep -E "definitely lost|indirectly lost|possibly lost|still reachable|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
ours=$(awk '/definitely lost in loss record/ {block=1; text=""} block {text=text $0 "\n"}
            block && /^==[0-9]+== *$/ {if (text ~ /(TMForm|ImageView|quorvex::|\/work\/|app\/|render\/|bench\/)/) n++; block=0}
            END {print n+0}' "$log")
if [ "$ours" -gt 0 ]; then
  echo "valgrind: $ours definitely lost block(s) allocated through our code; see $log" >&2
  exit 1
fi
echo "valgrind: no definitely lost block from our code (full log: $log)"
