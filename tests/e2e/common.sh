#!/usr/bin/env bash
# What every end-to-end check shares: an X server (Xvfb) with openbox on it, a
# program folder with wide-wheel settings, and the steps a user takes on the
# program's windows. Sourced by each check, which sets before it:
#   prog  the program to run
#   shots the folder for screenshots
#   expected_width  the play window's width once the picker shows (optional)
# A check exits 77 (skipped) with the reason when no X server or window manager
# can be started here.

# The wheel of 30 x 20 cells with margins 3 is 422 pixels wide; the play window
# adds 102 for the picker's buttons and list.
: "${expected_width:=$((422 + 102))}"

skip() {
  echo "SKIPPED: $*"
  exit 77
}

for tool in Xvfb openbox xdotool xwininfo xprop import convert; do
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
# Xvfb names its display before every client can open it, and with several
# checks starting at once openbox now and then finds it not yet open: it waits
# for the display to answer and is started again when it gave up.
mkdir -p "$work/home"
x_answers() { xprop -root >/dev/null 2>&1; }
wait_for 100 x_answers || skip "the X server on :$display does not answer: $(tail -3 "$work/xvfb.log")"
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_settled() { wm_running || ! kill -0 "$wm_pid" 2>/dev/null; }
for _ in 1 2 3; do
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_for 100 wm_settled && wm_running && break
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  sleep 0.5
done
wm_running || skip "openbox did not start: $(tail -3 "$work/openbox.log")"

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
# Fails, clicking nothing, when the window is no longer there.
click_in() {
  local x y w h px py
  read -r x y w h <<<"$(client_area "$1")"
  [ -n "$h" ] || return 1
  px=$2
  py=$3
  [ "$px" -lt 0 ] && px=$((w + px))
  [ "$py" -lt 0 ] && py=$((h + py))
  xdotool mousemove "$((x + px))" "$((y + py))" click 1
}

# --- Start, and the responsible-gambling window: "I understand the risk".
# The program started in its folder with the settings file; $prog_pid is its process.
launch_program() {
  (cd "$folder" && QT_QPA_PLATFORM=xcb exec ./Rovanta "$settings") >>"$work/program.log" 2>&1 &
  prog_pid=$!
}
program_ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
start_program() {
  launch_program
  local rg
  # The window found may still be replaced while it settles (then it is looked
  # up again), and a click before it takes input is lost (then it is clicked again).
  for _ in 1 2 3; do
    rg=$(await_window '^Responsible Gambling$') || fail "the responsible-gambling window did not appear"
    sleep 0.5
    shoot responsible_gambling
    # The right-hand button, 218 pixels wide, 10 pixels from the window's edges.
    click_in "$rg" $((-10 - 109)) -17 || continue
    wait_for 30 gone '^Responsible Gambling$' && return 0
  done
  fail "the responsible-gambling window stays after 'I understand the risk'"
}
# Closes the main window as a user does; the program ends.
close_program() {
  local main
  main=$(await_window '^Rovanta \(version') || fail "the main window did not appear"
  wm_close "$main" '^(Warning|Confirmation)$'
  wait_for 150 program_ended || fail "the program does not end when its main window is closed"
  wait "$prog_pid" 2>/dev/null
  prog_pid=
  # Under the sanitizers: a memory or undefined-behaviour error of the program
  # fails the check (leaks at exit, which system libraries have too, do not).
  ! grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/program.log" ||
    fail "the program reported a sanitizer error"
}

# "Start Play" in the main window ($main), then the play window ($play) until the
# first forecast has widened it for the picker. $1 names the step.
start_play() {
  main=$(await_window '^Rovanta \(version') || fail "$1: the main window did not appear"
  sleep 0.3
  # "Start Play": the left-hand button of the bottom panel (35 pixels high),
  # 75 pixels wide, 4 pixels from the left.
  click_in "$main" $((4 + 37)) -17
  play=$(await_window '^Rovanta Play$') || fail "$1: the play window did not appear"
  wait_for 150 width_at_least "$play" "$expected_width" ||
    fail "$1: the play window stays $(client_width "$play") pixels wide, the picker needs $expected_width"
}
# Alt+F4 to window $1, until a window whose title matches $2 (when given) shows
# or $1 goes. On a busy machine the window manager may not yet have given $1 the
# keyboard when the key comes, and the key is lost: it is pressed again then, but
# only while $1 is still there and nothing answered it.
wm_close() {
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 80); do
      [ -n "${2:-}" ] && [ -n "$(find_window "$2")" ] && return 0
      xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
      sleep 0.1
    done
  done
}
# Closed as a user does: the window manager's close, then the key $3 to the
# question whose title matches $2.
close_play() {
  local question
  wm_close "$play" "$2"
  question=$(await_window "$2") || fail "$1: no question '$2' on closing the play window"
  xdotool windowactivate --sync "$question" 2>/dev/null
  xdotool key --clearmodifiers "$3"
  wait_for 150 gone '^Rovanta Play$' || fail "$1: the play window stays after $3 to '$2'"
}
# Yes to stopping play.
close_play_yes() { close_play "$1" '^Confirmation$' Return; }

# --- Pixels and the window manager's view of windows.
is_maximized() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
not_maximized() { ! is_maximized "$1"; }
# A double click on the title bar of window $1: openbox maximizes or restores it.
double_click_title() {
  local l t w top
  read -r l t w _ <<<"$(frame_bounds "$1")"
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | cut -d, -f3 | tr -d ' ')
  xdotool mousemove "$((l + w / 3))" "$((t + top / 2))" click --repeat 2 --delay 80 1
  sleep 0.7
}
# Colour of one pixel of a screenshot ($3, the screen now when none) as "r g b".
pixel() {
  local shot=${3:-}
  if [ -z "$shot" ]; then
    shot="$work/pixel.png"
    import -display ":$display" -window root "$shot" 2>/dev/null
  fi
  convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -1
}

# Whether a colour "r g b" is a grey.
is_grey() {
  local r g b hi lo
  read -r r g b <<<"$1"
  hi=$r lo=$r
  for c in $g $b; do
    [ "$c" -gt "$hi" ] && hi=$c
    [ "$c" -lt "$lo" ] && lo=$c
  done
  [ $((hi - lo)) -le 16 ]
}
# Bottom-to-top place of a window among the window manager's windows.
stack_place() {
  local place=0 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    place=$((place + 1))
    [ $((w)) -eq $(($1)) ] && echo "$place" && return 0
  done
  return 1
}
active_window() { echo $(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'))); }

main_state() {
  echo "$(xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'), $(xprop -id "$1" _NET_WM_STATE | sed 's/.*= *//'), active $(active_window) (main $1)"
}
is_iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }

# Mapped in its normal state, not hidden, and the active window.
main_back() {
  xprop -id "$1" WM_STATE | grep -q 'window state: Normal' &&
    ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && [ "$(active_window)" = "$1" ]
}

# --- The wheel's cells stand where the wheel layout puts them: radius R, cell i
# of the wheel order at the angle 2 pi i / 37 from the top, the table 422 x 412.
table_height=412
cell_centres=$(awk 'BEGIN {
  pi = atan2(0, -1); r = 33 * 37 / (2 * pi)
  for (i = 0; i < 37; i++) {
    a = 2 * pi * i / 37 - pi / 2
    printf "%d %d\n", int(r * cos(a) + 211 - 15 + 15 + 0.5), int(r * sin(a) + 206 - 10 + 10 + 0.5)
  }
}')
# The picker's table in the play window $1: sets px py pw ph (the client area)
# and tx ty (the table's corner on screen). Number 0 is the one green cell right
# of the picker's list and below the grid.
locate_table() {
  read -r px py pw ph <<<"$(client_area "$1")"
  import -display ":$display" -window root "$work/play.png"
  local zero
  zero=$(convert "$work/play.png" -crop "$((pw - 100))x470+$((px + 100))+$((py + ph - 470))" +repage \
    -fill black +opaque "#008000" -format "%@" info: 2>/dev/null)
  [[ "$zero" =~ ^28x18\+([0-9]+)\+([0-9]+)$ ]] || fail "the wheel's green 0 was not found ($zero)"
  # The table's corner: cell 0 lies 196 pixels right of it and 2 below, inside a 1-pixel border.
  tx=$((px + 100 + BASH_REMATCH[1] - 1 - 196))
  ty=$((py + ph - 470 + BASH_REMATCH[2] - 1 - 2))
}
