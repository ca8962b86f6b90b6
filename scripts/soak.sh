#!/usr/bin/env bash
# The soak: builds the optimised build and runs the window's redraw the given number of
# times (100000 by default) on Qt's offscreen platform, driven by random key presses on
# the sliders, clicks and resizes, huge and tiny ones included. Fails when the resident
# memory, measured at the window's start size, grows after the first thousand redraws.
#
#   scripts/soak.sh [redraws]               the soak itself
#   scripts/soak.sh --valgrind [redraws]    a short run (300 by default) under
#                                           valgrind --leak-check=full; fails on any
#                                           definitely lost block allocated by our code
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The number of "definitely lost" records of a valgrind log whose allocating frame (the
# first one that is not malloc, operator new or the like) lies in the given program.
quorvex_leaks_of_ours() {
  awk -v program="$2" '
    /are definitely lost in loss record/ { inside = 1; decided = 0; next }
    inside && /^==[0-9]+== *$/ { inside = 0; next }
    inside && !decided && /(at|by) 0x[0-9A-Fa-f]+:/ {
      if ($0 ~ /(malloc|calloc|realloc|memalign|operator new|strdup)/) next
      decided = 1
      if (index($0, program ")") > 0 || $0 ~ /quorvex::|TMForm|ImageView|soak\.cpp/) n++
    }
    END { print n + 0 }' "$1"
}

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
soak="$QUORVEX_BUILD_DIR/devtools/quorvex_soak"
export QT_QPA_PLATFORM=offscreen

if [ "$valgrind" -eq 0 ]; then
  exec "$soak" "$redraws"
fi

# A full leak check of the window's whole life. Qt, fontconfig and the like keep some
# memory for the life of the process, reported as "possibly lost" or "still reachable".
# A "definitely lost" block is ours when the first frame below the allocator lies in the
# soak program, which holds all of our code (app, render, geometry are linked in).
log="$QUORVEX_BUILD_DIR/soak-valgrind.log"
valgrind --leak-check=full --show-leak-kinds=definite --num-callers=40 --log-file="$log" \
  "$soak" "$redraws" --tolerance-kb 1000000000
grep -E "definitely lost|indirectly lost|possibly lost|still reachable|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
ours=$(quorvex_leaks_of_ours "$log" "$(basename "$soak")")
if [ "$ours" -gt 0 ]; then
  echo "valgrind: $ours definitely lost block(s) allocated by our code; see $log" >&2
  exit 1
fi
echo "valgrind: no definitely lost block from our code (full log: $log)"
