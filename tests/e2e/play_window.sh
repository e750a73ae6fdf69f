#!/usr/bin/env bash
# The play window under a real window manager, as a user meets it: the program
# runs under Xvfb with openbox, play starts with the wheel picker at wide cells
# and an instant forecast, and the play window is closed and opened again. Each
# round checks the window's real width once the forecast is on screen (the
# picker's table must fit) and the place saved in rv.dat (a saved and restored
# place must give the same window: the values may not move between rounds).
# Then a small window is saved, as a user leaves it after dragging it smaller:
# the first forecast must make the window tall enough for the whole wheel.
# A last play is played out on the wheel: its table, disabled then, must turn
# grey. Then play is stopped in each way a user stops it, also after bringing
# the main window back during play: a box of the main window must show above the
# play window, and the main window must come back after every stop. Last, the
# main window's place must survive a restart.
#
# Usage: play_window.sh PROGRAM SCREENSHOT_FOLDER
# Exits 77 (skipped) with the reason when no X server or window manager can be
# started here.
set -uo pipefail

prog=$1
shots=$2
rounds=4
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

start_program
first=
for round in $(seq $rounds); do
  # The first forecast widens the window for the picker; a late fix-up of the
  # restored place may not narrow it again, so it is read again after a while.
  start_play "round $round"
  sleep 2.5
  width=$(client_width "$play")
  shoot "round${round}_forecast"
  [ "$width" = "$expected_width" ] ||
    fail "round $round: the play window is $width pixels wide once settled, not $expected_width"
  on_screen=$(frame_bounds "$play")

  close_play_yes "round $round"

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

# --- A small play window saved (as a user leaves it after dragging it smaller):
# the first forecast must make it tall enough for the whole wheel below the grid.
awk -v OFS="=" -F= '{cr = sub(/\r$/, "")} /^\[/ {s = $0} s == "[PlayModeWnd]" && $1 == "Width" {$2 = 382}
  s == "[PlayModeWnd]" && $1 == "Height" {$2 = 500} {printf "%s%s\n", $0, (cr ? "\r" : "")}' \
  "$folder/rv.dat" >"$work/rv.dat" && cp "$work/rv.dat" "$folder/rv.dat"
[ "$(saved_place PlayModeWnd | cut -d' ' -f3-)" = "382 500" ] || fail "no small play window saved: $(saved_place PlayModeWnd)"
start_play "small saved size"
# The restored place may still be set once the frame comes: read after it.
sleep 2.5
shoot whole_wheel
locate_table "$play"
echo "small saved size: the play window is ${pw}x${ph}, the table's bottom $((ty + table_height - py)) pixels below its top"
[ "$((ty + table_height))" -le "$((py + ph))" ] ||
  fail "after a small saved size the play window is $ph pixels high and cuts the wheel ($((ty + table_height - py - ph)) pixels hidden)"
while read -r cx cy; do
  colour=$(pixel "$((tx + cx - 13))" "$((ty + cy - 8))" "$work/play.png")
  [[ $colour == "255 0 0" || $colour == "0 0 0" || $colour == "0 128 0" ]] ||
    fail "after a small saved size a wheel cell at $cx,$cy shows '$colour', not its number's colour"
done <<<"$cell_centres"
# Made smaller while the picker shows: the window keeps what the wheel needs.
xdotool windowsize "$play" 300 300 2>/dev/null
sleep 0.5
read -r _ _ sw sh <<<"$(client_area "$play")"
echo "small saved size: made 300x300, the play window stays ${sw}x${sh}"
[ "$sw" -ge "$pw" ] && [ "$sh" -ge "$ph" ] ||
  fail "the play window could be made ${sw}x${sh} over the wheel, it needs ${pw}x${ph}"
close_play_yes "small saved size"

# --- The play played out: the roulette table, disabled then, must look disabled.
start_play "last play"
sleep 0.5
locate_table "$play"
# The "Add" button, which enters the number picked on the table.
add_x=$((tx - 69))
add_y=$((ty + 2 - 21))
# Number 32 (red), just inside its border.
read -r cx cy <<<"$(sed -n 2p <<<"$cell_centres")"
red_x=$((tx + cx - 13))
red_y=$((ty + cy - 8))
before=$(pixel "$red_x" "$red_y")
[ "$before" = "255 0 0" ] || fail "number 32 shows '$before' while playing, not red"
over=
for pass in $(seq 8); do
  while read -r cx cy; do
    xdotool mousemove $((tx + cx)) $((ty + cy)) click 1 mousemove "$add_x" "$add_y" click 1
  done <<<"$cell_centres"
  sleep 0.5
  if is_grey "$(pixel "$red_x" "$red_y")"; then
    over=$pass
    break
  fi
done
shoot over
[ -n "$over" ] || fail "the play is not over after $((8 * 37)) spins, or its table does not look disabled"
echo "over after pass $over: number 32 shows $(pixel "$red_x" "$red_y") (red while playing)"
# Closed without saving the spins entered: No, the button's key.
close_play "last play" '^Save spins to a file\?$' n

# --- While the play window is on screen, the main window as a user brings it back
# through the window manager (its window list, Alt+Tab): an activation request.
# A box the main window opens must show above the play window, which stays on
# top; and however play stops, the main window must come back shown, in its
# normal state and active.
main=$(await_window '^Rovanta \(version') || fail "the main window did not appear after the last play"
# Yes to the question that stopping play asks.
answer_yes() {
  local confirm
  confirm=$(await_window '^Confirmation$') || fail "$1: no question on stopping play"
  xdotool windowactivate --sync "$confirm" 2>/dev/null
  xdotool key --clearmodifiers Return
}
# Where the main window stands while it is shown (it moves while the window
# manager restores it).
read -r mx my _ _ <<<"$(frame_bounds "$main")"
stops=("close the play window" "bring back the main window, close the play window"
  "bring back the main window, close it (warning), Stop Play")
for how in "${stops[@]}"; do
  click_in "$main" $((4 + 37)) -17
  play=$(await_window '^Rovanta Play$') || fail "$how: the play window did not appear"
  wait_for 150 width_at_least "$play" "$expected_width" || fail "$how: no forecast"
  wait_for 50 is_iconic "$main" || fail "$how: the main window is not minimized during play ($(main_state "$main"))"
  if [[ $how == bring* ]]; then
    xdotool windowactivate "$main" 2>/dev/null
    wait_for 50 main_back "$main" || fail "$how: the main window does not come back during play ($(main_state "$main"))"
  fi
  if [[ $how == *warning* ]]; then
    # The play window over the middle of the main window, where the warning
    # opens; the "Stop Play" button stays uncovered.
    xdotool windowmove "$play" $((mx + 120)) $((my - 40))
    sleep 0.5
    wm_close "$main" '^Warning$'
    warning=$(await_window '^Warning$') || fail "$how: no warning on closing the main window"
    sleep 0.5
    shoot warning_above_play
    warning_place=$(stack_place "$warning") && play_place=$(stack_place "$play") ||
      fail "$how: the warning or the play window is not among the window manager's windows"
    echo "$how: stacking place of the warning $warning_place, of the play window $play_place (bottom up)"
    [ "$warning_place" -gt "$play_place" ] || fail "$how: the warning opens under the play window"
    xdotool windowactivate --sync "$warning" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_for 150 gone '^Warning$' || fail "$how: the warning stays after OK"
    click_in "$main" $((4 + 37)) -17
  else
    wm_close "$play" '^Confirmation$'
  fi
  answer_yes "$how"
  wait_for 150 gone '^Rovanta Play$' || fail "$how: the play window stays after Yes"
  # The main window is hidden and shown again at the stop: its state once that
  # has settled.
  sleep 1
  wait_for 50 main_back "$main" || fail "$how: the main window is not back after the stop ($(main_state "$main"))"
  echo "$how: the main window after the stop: $(main_state "$main")"
done
shoot main_back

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
