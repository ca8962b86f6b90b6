#!/usr/bin/env bash
# The window on a real X server: starts Xvfb, runs quorvex on it and drives it with
# xdotool as a user would: the first frame, a drag, Ctrl+Shift+C, a pinned ray and its
# panel's text. Each picture on the screen must be quorvex-render's, pixel for pixel.
# Then, under a window manager (openbox) on a low screen, the whole frame, title bar
# included, must fit on the screen, centred, and the ray panel open beside the window;
# in both layouts, the window must start on screens of three sizes and fit them. Any Qt
# warning quorvex prints fails the test.
# Usage: x11_session_test.sh QUORVEX QUORVEX_RENDER QUORVEX_X11_PROBE
# Exits 77 (skipped) with the reason when Xvfb, xdotool, xclip, openbox, xprop or xwininfo
# is missing.
set -euo pipefail

quorvex=$1 render=$2 probe=$3
for tool in Xvfb xdotool xclip openbox xprop xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup.sh installs xvfb, xdotool, xclip, openbox and x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
# A runtime folder of its own: run as root without one, Qt warns that none is set.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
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

# An Xvfb's display number once it is whole (its line ended) and the server answers: a
# number read while it is being written, or a server not yet taking clients, made openbox
# fail now and then on a loaded machine.
ready_display() {
  local file=$1 log=$2 n
  for _ in $(seq 300); do
    if [ "$(wc -l <"$file")" -ge 1 ]; then
      n=$(head -n 1 "$file")
      DISPLAY=:$n xprop -root >/dev/null 2>&1 && { echo "$n"; return 0; }
    fi
    sleep 0.1
  done
  fail "Xvfb did not start: $(cat "$log")"
}

# A display number of Xvfb's own choosing, written once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display=$(ready_display "$work/display" "$work/xvfb.log")
export DISPLAY=:$display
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

step "a window manager on a low screen"
Xvfb -displayfd 4 -screen 0 1024x600x24 -nolisten tcp 4>"$work/display2" >"$work/xvfb2.log" 2>&1 &
pids+=($!)
display=$(ready_display "$work/display2" "$work/xvfb2.log")
export DISPLAY=:$display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"
"$quorvex" >"$work/quorvex2.log" 2>&1 &
pids+=($!)
# Waits of their own, bounded: a busy machine may be slow, but a window that never comes
# must fail the test, not hang it.
find_window() {  # NAME-REGEX SECONDS
  local found= _
  for _ in $(seq $(( $2 * 10 ))); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
window=$(find_window '^Quorvex by Tavrinel$' 60)
[ -n "$window" ] || fail "no window under openbox"
# The frame of a window: its client's place on the screen grown by the extents the window
# manager reports; "left top right bottom".
frame_of() {
  local extents x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r el er et eb <<<"$extents"
  x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
  echo "$((x - el)) $((y - et)) $((x + w + er)) $((y + h + eb))"
}
fits=
for _ in $(seq 50); do
  if read -r left top right bottom < <(frame_of "$window") &&
     [ "$top" -ge 0 ] && [ "$left" -ge 0 ] && [ "$right" -le 1024 ] && [ "$bottom" -le 600 ]; then
    fits=yes
    break
  fi
  sleep 0.1
done
read -r left top right bottom < <(frame_of "$window") || fail "openbox reports no frame extents"
echo "the frame: $left,$top to $right,$bottom on 1024x600"
[ -n "$fits" ] || fail "the frame is not on the screen: $left,$top to $right,$bottom"
gap=$(( left - (1024 - right) ))
[ "${gap#-}" -le 1 ] || fail "the frame is not centred: $left px left of it, $((1024 - right)) right"
# The ray panel opens beside the window: right or left of it where the screen has room,
# else against an edge of the screen, never off it.
# The fit resizes the window and draws it again: a chord is looked for once that has
# reached the screen, and the click tried again should it have come too early.
panel=
for _ in 1 2 3; do
  sleep 1
  "$probe" grab "$window" 8 8 400 300 "$work/screen2.png"
  read -r x y < <("$probe" find "$work/screen2.png" FF0000) || continue
  xdotool mousemove --window "$window" $((x + 8)) $((y + 8)) click 1
  panel=$(find_window '^Ray row ' 10)
  [ -n "$panel" ] && break
done
[ -n "$panel" ] || fail "no ray panel under openbox"
beside() {
  [ "$pleft" -ge 0 ] && [ "$ptop" -ge 0 ] && [ "$pright" -le 1024 ] && [ "$pbottom" -le 600 ] &&
    { [ "$pleft" -ge "$right" ] || [ "$pright" -le "$left" ] || [ "$pright" -eq 1024 ] || [ "$pleft" -eq 0 ]; }
}
for _ in $(seq 50); do
  read -r pleft ptop pright pbottom < <(frame_of "$panel") && beside && break
  sleep 0.1
done
read -r pleft ptop pright pbottom < <(frame_of "$panel") || fail "openbox reports no frame extents for the panel"
echo "the panel's frame: $pleft,$ptop to $pright,$pbottom"
beside || fail "the panel is neither beside the window nor against an edge of the screen"

# Qt's warnings go to standard error: a start on either screen prints none.
no_warnings() {  # LOG
  if grep -v '^quorvex: the picture is ' "$1" | grep -q .; then
    fail "quorvex printed: $(cat "$1")"
  fi
}
no_warnings "$work/quorvex.log"
no_warnings "$work/quorvex2.log"

step "controls beside the picture"
# The window made as large as openbox lets it on screens of three sizes, in both layouts,
# without a warning (the controls' places are checked on the offscreen platform, where
# the program can see them).
for screen in 1024x600 1366x768 1920x1080; do
  for layout in below side; do
    Xvfb -displayfd 5 -screen 0 "${screen}x24" -nolisten tcp 5>"$work/display3" >"$work/xvfb3.log" 2>&1 &
    xvfb=$!
    pids+=($xvfb)
    display=$(ready_display "$work/display3" "$work/xvfb3.log")
    export DISPLAY=:$display
    openbox --sm-disable >"$work/openbox3.log" 2>&1 &
    wm=$!
    pids+=($wm)
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    "$quorvex" --layout "$layout" >"$work/quorvex3.log" 2>&1 &
    app=$!
    pids+=($app)
    window=$(find_window '^Quorvex by Tavrinel$' 60)
    [ -n "$window" ] || fail "no window at $screen, $layout"
    xdotool windowsize "$window" 100% 100%
    sleep 1
    ww=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
    wh=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
    echo "$screen, $layout: window ${ww}x${wh}"
    [ "$ww" -le "${screen%x*}" ] && [ "$wh" -le "${screen#*x}" ] || fail "$screen, $layout: the window is larger than the screen"
    no_warnings "$work/quorvex3.log"
    kill "$app" "$wm" "$xvfb" 2>/dev/null || true
    wait "$app" "$wm" "$xvfb" 2>/dev/null || true
  done
done
echo "PASS"
