#!/usr/bin/env bash
# The main window's place and size under a real window manager, as a user meets
# them in a fresh program folder (no rv.dat).
# 1. The responsible-gambling window declined: the next start shows the main
#    window at its own size, not a size misread from what the decline stored.
# 2. Play started and stopped with the main window where the window manager
#    put it, then dragged by its title bar, once stopped by closing the play
#    window and once by "Stop Play": the main window comes back exactly where
#    it stood before play. The same after starting
#    maximized and restoring it by a double click on the title bar; and a main
#    window maximized when play stops keeps its normal place for the restore.
#
# Usage: main_window.sh PROGRAM SCREENSHOT_FOLDER
# Exits 77 (skipped) with the reason when no X server or window manager can be
# started here.
set -uo pipefail

prog=$1
shots=$2
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The main window's client area as it is made: 521 x 521.
main_client=521

fresh_folder() { rm -rf "$folder/rv.dat" "$folder/history"; }
main_window() { await_window '^Rovanta \(version'; }
client_size() { client_area "$1" | cut -d' ' -f3-; }

# Drags window $1 by its title bar by $2, $3 pixels, in small steps as a hand does.
drag_title() {
  local l t w top steps=10 i
  read -r l t w _ <<<"$(frame_bounds "$1")"
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | cut -d, -f3 | tr -d ' ')
  xdotool mousemove "$((l + w / 3))" "$((t + top / 2))" mousedown 1
  for i in $(seq "$steps"); do
    sleep 0.05
    xdotool mousemove "$((l + w / 3 + $2 * i / steps))" "$((t + top / 2 + $3 * i / steps))"
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.5
}

# Play started and stopped in the way $2 names ("close" the play window, or
# "Stop Play" in the main window brought back); $1 names the step. The main
# window's frame must be where it stood before play.
play_and_stop() {
  local before after
  main=$(main_window) || fail "$1: the main window did not appear"
  before=$(frame_bounds "$main")
  start_play "$1"
  wait_for 50 is_iconic "$main" || fail "$1: the main window is not minimized during play ($(main_state "$main"))"
  if [ "$2" = close ]; then
    close_play_yes "$1"
  else
    # The play window, which stays on top, away from the "Stop Play" button.
    xdotool windowmove "$play" 860 20
    xdotool windowactivate "$main" 2>/dev/null
    wait_for 50 main_back "$main" || fail "$1: the main window does not come back during play ($(main_state "$main"))"
    sleep 0.5
    click_in "$main" $((4 + 37)) -17
    confirm=$(await_window '^Confirmation$') || fail "$1: no question on \"Stop Play\""
    xdotool windowactivate --sync "$confirm" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_for 150 gone '^Rovanta Play$' || fail "$1: the play window stays after Yes"
  fi
  # The main window is hidden and shown again at the stop: its place once that
  # has settled.
  sleep 1
  wait_for 50 main_back "$main" || fail "$1: the main window is not back after the stop ($(main_state "$main"))"
  after=$(frame_bounds "$main")
  shoot "$(tr -c 'a-z0-9\n' _ <<<"$1")"
  echo "$1: main window before play $before, after the stop $after"
  [ "$after" = "$before" ] || fail "$1: the main window was at '$before' before play and comes back at '$after'"
}

# --- 1. Declined at a first start: the next start shows the window at its size.
fresh_folder
launch_program
rg=$(await_window '^Responsible Gambling$') || fail "the responsible-gambling window did not appear"
sleep 0.5
# "I will not play today": the left-hand button, 218 pixels wide, 10 pixels from the edges.
click_in "$rg" $((10 + 109)) -17
wait_for 150 program_ended || fail "the program goes on after the responsible-gambling window was declined"
wait "$prog_pid" 2>/dev/null
prog_pid=
echo "declined: rv.dat MainWnd $(saved_place MainWnd)"
start_program
main=$(main_window) || fail "the main window did not appear after a declined start"
sleep 0.5
size=$(client_size "$main")
echo "after a declined start the main window's client area is $size"
[ "$size" = "$main_client $main_client" ] ||
  fail "after a declined start the main window is $size, not $main_client x $main_client"
# Shown and active before the window manager's close goes to it.
wait_for 50 main_back "$main" || fail "the main window is not active after a start ($(main_state "$main"))"
close_program

# --- 2. A fresh folder: dragged by its title bar, both kinds of stop.
fresh_folder
start_program
main=$(main_window) || fail "the main window did not appear"
sleep 0.5
play_and_stop "placed by the window manager, play window closed" close
drag_title "$main" -250 -150
play_and_stop "dragged, play window closed" close
drag_title "$main" 180 90
play_and_stop "dragged again, Stop Play" stop

# Maximized when play stops: back maximized, and restored where it was.
restored=$(frame_bounds "$main")
double_click_title "$main"
wait_for 30 is_maximized "$main" || fail "a double click on the title bar does not maximize the main window"
start_play "maximized"
close_play_yes "maximized"
sleep 1
wait_for 50 main_back "$main" || fail "maximized: the main window is not back after the stop ($(main_state "$main"))"
# The program asks for the maximized state again as it shows the window. When
# the window manager is slow to let go of the hidden window, it may drop that
# state as it lets go (openbox clears it on a withdrawn window): the window then
# shows in its normal state. Shown maximized, it is restored here; either way its
# normal place must be the one before play. (That it asks for the state is a
# widget test's.)
if is_maximized "$main"; then
  double_click_title "$main"
  wait_for 30 not_maximized "$main" || fail "maximized: a double click on the title bar does not restore the main window"
else
  echo "maximized: the window manager showed the main window in its normal state ($(main_state "$main"))"
fi
after=$(frame_bounds "$main")
echo "maximized: restored before play at $restored, after the stop at $after"
[ "$after" = "$restored" ] ||
  fail "maximized: the main window, restored after the stop, is at '$after', not at '$restored' as before play"
close_program

# --- 3. Started maximized (only Max in rv.dat), restored and dragged.
fresh_folder
printf '[MainWnd]\r\nMax=1\r\n' >"$folder/rv.dat"
start_program
main=$(main_window) || fail "the main window did not appear maximized"
wait_for 30 is_maximized "$main" || fail "the main window does not start maximized ($(main_state "$main"))"
double_click_title "$main"
wait_for 30 not_maximized "$main" || fail "a double click on the title bar does not restore the main window"
echo "started maximized, restored: $(frame_bounds "$main")"
drag_title "$main" -200 -120
play_and_stop "started maximized, restored, dragged, play window closed" close
play_and_stop "started maximized, restored, dragged, Stop Play" stop
close_program

echo "PASSED: the main window keeps its size after a decline and its place across every stop of play"
exit 0
