#!/usr/bin/env bash
# The play window under a real window manager, as a user meets it: the program
# runs under Xvfb with openbox, play starts with the wheel picker at wide cells
# and an instant forecast, and the play window is closed and opened again. Each
# round checks the window's real width once the forecast is on screen (the
# picker's table must fit) and the place saved in rv.dat (a saved and restored
# place must give the same window: the values may not move between rounds).
#
# Usage: play_window.sh PROGRAM SCREENSHOT_FOLDER
# Exits 77 (skipped) with the reason when no X server or window manager can be
# started here.
set -uo pipefail

prog=$1
shots=$2
rounds=4
# The wheel of 30 x 20 cells with margins 3 is 422 pixels wide; the play window
# adds 102 for the picker's buttons and list.
expected_width=$((422 + 102))

skip() {
  echo "SKIPPED: $*"
  exit 77
}

for tool in Xvfb openbox xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps installs it)"
done
[ -x "$prog" ] || { echo "FAILED: no program at $prog"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
wm_pid=
prog_pid=
cleanup() {
  for pid in $prog_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
  done
  for pid in $prog_pid $wm_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$shots"
rm -f "$shots"/e2e_*.png

shoot() {
  import -display ":$display" -window root "$shots/e2e_$1.png" 2>/dev/null || true
}

fail() {
  echo "FAILED: $*"
  [ -n "${display:-}" ] && shoot failure
  if [ -f "$work/program.log" ]; then
    echo "--- program output"
    cat "$work/program.log"
  fi
  exit 1
}

# Up to $1 tenths of a second until the command after it succeeds.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- An X server on a free display, and openbox on it.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
xvfb_ready() { test -s "$work/display" || ! kill -0 "$xvfb_pid" 2>/dev/null; }
wait_for 100 xvfb_ready && test -s "$work/display" || skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
display=$(head -1 "$work/display")
export DISPLAY=":$display"

# openbox with its own configuration only, not that of whoever runs the test.
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_settled() { wm_running || ! kill -0 "$wm_pid" 2>/dev/null; }
wait_for 100 wm_settled && wm_running || skip "openbox did not start: $(tail -3 "$work/openbox.log")"

# --- The program folder: the program, its library and the settings to start with.
folder="$work/Rovanta"
mkdir -p "$folder"
cp "$prog" "$folder/"
cp "$(dirname "$prog")"/libRovcore.so* "$folder/" 2>/dev/null
settings="$folder/wide-wheel.rvs"
printf '%s\r\n' \
  '[PLAYSETTINGS]' 'TablesCnt=100' 'HistSpinsVirtual=150' 'HistSpinsReal=0' \
  'ForecastTablesCnt=1' 'ForecastCellsCnt=1' \
  '[VISUALSETTINGS]' 'HPDirection=3' 'HPCellWidth=30' 'HPCellHeight=20' 'HPCellMargins=3' >"$settings"

# --- Helpers on windows.
find_window() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1
}
# Waits up to 15 s for a visible window whose title matches; prints its id.
await_window() {
  local w
  for _ in $(seq 150); do
    w=$(find_window "$1")
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
gone() { [ -z "$(find_window "$1")" ]; }
client_width() { xwininfo -id "$1" 2>/dev/null | awk '/^  Width:/ {print $2}'; }
width_at_least() { [ "$(client_width "$1")" -ge "$2" ] 2>/dev/null; }
# The frame's place and outer size as the window manager shows it: left top width height.
frame_bounds() {
  local x y w h extents l r t b
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
    /^  Width:/ {print "w=" $2} /^  Height:/ {print "h=" $2}')"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# A section of rv.dat: left top width height.
saved_place() {
  awk -F= -v section="[$1]" '{gsub(/\r/, "")} /^\[/ {s = $0} s == section && NF == 2 {v[$1] = $2}
    END {print v["Left"], v["Top"], v["Width"], v["Height"]}' "$folder/rv.dat" 2>/dev/null
}
# The client area of a window: x y width height. (xdotool's own geometry counts
# the frame twice under some window managers.)
client_area() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}'
}
# A click at a point of a window's client area; negative coordinates count
# from the right or the bottom edge.
click_in() {
  local x y w h px py
  read -r x y w h <<<"$(client_area "$1")"
  px=$2
  py=$3
  [ "$px" -lt 0 ] && px=$((w + px))
  [ "$py" -lt 0 ] && py=$((h + py))
  xdotool mousemove "$((x + px))" "$((y + py))" click 1
}

# --- Start, and the responsible-gambling window: "I understand the risk".
start_program() {
  (cd "$folder" && QT_QPA_PLATFORM=xcb exec ./Rovanta "$settings") >>"$work/program.log" 2>&1 &
  prog_pid=$!
  rg=$(await_window '^Responsible Gambling$') || fail "the responsible-gambling window did not appear"
  sleep 0.5
  shoot responsible_gambling
  # The right-hand button, 218 pixels wide, 10 pixels from the window's edges.
  click_in "$rg" $((-10 - 109)) -17
}
# Closes the main window as a user does; the program ends.
close_program() {
  local main
  main=$(await_window '^Rovanta \(version') || fail "the main window did not appear"
  xdotool windowactivate --sync "$main" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  program_ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
  wait_for 150 program_ended || fail "the program does not end when its main window is closed"
  wait "$prog_pid" 2>/dev/null
  prog_pid=
}

start_program
first=
for round in $(seq $rounds); do
  main=$(await_window '^Rovanta \(version') || fail "round $round: the main window did not appear"
  sleep 0.3
  # "Start Play": the left-hand button of the bottom panel (35 pixels high),
  # 75 pixels wide, 4 pixels from the left.
  click_in "$main" $((4 + 37)) -17
  play=$(await_window '^Rovanta Play$') || fail "round $round: the play window did not appear"

  # The first forecast widens the window for the picker; a late fix-up of the
  # restored place may not narrow it again, so it is read again after a while.
  wait_for 150 width_at_least "$play" "$expected_width" ||
    fail "round $round: the play window stays $(client_width "$play") pixels wide, the picker needs $expected_width"
  sleep 2.5
  width=$(client_width "$play")
  shoot "round${round}_forecast"
  [ "$width" = "$expected_width" ] ||
    fail "round $round: the play window is $width pixels wide once settled, not $expected_width"
  on_screen=$(frame_bounds "$play")

  # Closed as a user does: the window manager's close, then Yes to stopping play.
  xdotool windowactivate --sync "$play" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  confirm=$(await_window '^Confirmation$') || fail "round $round: no question on closing the play window"
  xdotool windowactivate --sync "$confirm" 2>/dev/null
  xdotool key --clearmodifiers Return
  wait_for 150 gone '^Rovanta Play$' || fail "round $round: the play window stays after Yes"

  saved=$(saved_place PlayModeWnd)
  echo "round $round: width $width, frame on screen $on_screen, saved PlayModeWnd $saved"
  [ "$saved" = "$on_screen" ] ||
    fail "round $round: saved place '$saved' is not the frame on screen '$on_screen'"
  if [ -z "$first" ]; then
    first=$saved
  elif [ "$saved" != "$first" ]; then
    fail "round $round: the saved place moved from '$first' to '$saved'"
  fi
done
# The main window's place takes the same round trip across a restart.
close_program
main_first=$(saved_place MainWnd)
start_program
main=$(await_window '^Rovanta \(version') || fail "the main window did not appear after a restart"
sleep 0.3
main_on_screen=$(frame_bounds "$main")
close_program
main_again=$(saved_place MainWnd)
echo "main window: saved $main_first, restored on screen $main_on_screen, saved again $main_again"
[ "$main_on_screen" = "$main_first" ] && [ "$main_again" = "$main_first" ] ||
  fail "the main window's place moved across a restart: '$main_first', '$main_on_screen', '$main_again'"

echo "PASSED: $rounds rounds, the play window $expected_width pixels wide, saved place '$first' each time"
exit 0
