#!/bin/sh
# Starts the real window on a real X server (Xvfb, started here), waits until it is on
# the screen, closes it as a window manager's close button does, and expects it to end
# with status 0 -- under the sanitizer build, with nothing leaked or misused on the way.
#
#   x11_start_close_test.sh QUORVEX CLOSE_WINDOW
#
# Exits 77 (skipped) with the reason when Xvfb is not installed.
set -u
quorvex=$1
close_window=$2
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed (Debian package xvfb)"
  exit 77
fi

dir=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
tries=0
until [ -s "$dir/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start:"; cat "$dir/xvfb.log"; exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$quorvex" &
quorvex_pid=$!
"$close_window" "Quorvex" 120 || { kill "$quorvex_pid"; wait "$quorvex_pid"; exit 1; }
wait "$quorvex_pid"
status=$?
echo "quorvex ended with status $status on display $DISPLAY"
exit "$status"
