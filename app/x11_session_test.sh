#!/usr/bin/env bash
# The window on a real X server: starts Xvfb, runs quorvex on it and drives it with
# xdotool as a user would: the first frame, a drag, Ctrl+Shift+C, a pinned ray and its
# panel's text. Each picture on the screen must be quorvex-render's, pixel for pixel.
# Usage: x11_session_test.sh QUORVEX QUORVEX_RENDER QUORVEX_X11_PROBE
# Exits 77 (skipped) with the reason when Xvfb, xdotool or xclip is missing.
set -euo pipefail

quorvex=$1 render=$2 probe=$3
for tool in Xvfb xdotool xclip; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup.sh installs xvfb, xdotool and xclip)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "--- $*"; }

# A display number of Xvfb's own choosing, written once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
step "Xvfb on $DISPLAY"

# The picture of the window (client area (8, 8), size of the image) against
# quorvex-render's frame of the same settings.
window=
expect_frame() {
  local what=$1; shift
  sleep 0.5  # let the last event's redraw reach the screen
  "$render" "$@" --size 400x300 --output "$work/expected.png"
  "$probe" grab "$window" 8 8 400 300 "$work/screen.png"
  "$probe" same "$work/screen.png" "$work/expected.png" || fail "$what: the screen is not quorvex-render's frame"
  echo "$what: the screen is quorvex-render's frame"
}

step "start"
"$quorvex" --focal-z 30 --grid-res 9 >"$work/quorvex.log" 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^Quorvex by Tavrinel$' | head -n 1)
[ -n "$window" ] || fail "no window"
expect_frame "start with options" --focal-z 30 --grid-res 9

step "drag"
# Press, move past the drag distance, then to 30 right and 10 down of the press, release:
# the camera's Z angle follows to 30, its X angle to -10.
xdotool mousemove --window "$window" 100 100 mousedown 1 \
        mousemove --window "$window" 115 104 mousemove --window "$window" 130 110 mouseup 1
expect_frame "after the drag" --focal-z 30 --grid-res 9 --cam-x -10 --cam-z 30

step "Ctrl+Shift+C"
# Keys go to the window with the focus, as a user's would; there is no window manager.
xdotool windowfocus --sync "$window"
xdotool key ctrl+shift+c
sleep 0.5
command=$(xclip -o -selection clipboard)
echo "copied: $command"
# The PATH here does not lead to the build's quorvex-render: the command names it by its
# absolute path, and runs as copied.
case "$command" in
  "$(realpath "$render") "*) ;;
  *) fail "the clipboard holds no command of $render: '$command'" ;;
esac
mkdir "$work/command"
(cd "$work/command" && eval "$command") || fail "the copied command failed"
"$probe" grab "$window" 8 8 400 300 "$work/screen.png"
"$probe" same "$work/screen.png" "$work/command/quorvex.png" || fail "the copied command draws another picture"
echo "the copied command draws the picture on the screen"

step "pin a ray"
# A pixel of a red chord, found on the screen, clicked.
read -r x y < <("$probe" find "$work/screen.png" FF0000) || fail "no chord on the screen"
xdotool mousemove --window "$window" $((x + 8)) $((y + 8)) click 1
panel=$(xdotool search --sync --onlyvisible --name '^Ray row ' | head -n 1)
[ -n "$panel" ] || fail "no ray panel"
echo "panel: $(xdotool getwindowname "$panel")"
xdotool windowfocus --sync "$panel"
xdotool key ctrl+a ctrl+c
sleep 0.5
text=$(xclip -o -selection clipboard)
echo "$text"
[[ "$text" == "Ray row "* ]] || fail "the panel's text did not reach the clipboard"
[[ "$text" == *"Focal point ("* ]] || fail "the panel's text has no focal point"
# The pin is drawn over the picture, not into it: Esc, and the screen is the frame again.
xdotool windowfocus --sync "$window"
xdotool key Escape
expect_frame "after Esc" --focal-z 30 --grid-res 9 --cam-x -10 --cam-z 30
echo "PASS"
