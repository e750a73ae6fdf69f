#!/usr/bin/env bash
# The simulator window's normal size under a real window manager. "Start Test"
# shows the window maximized; restoring it must give its normal client area of
# 784 x 662 at the place the window manager chose. Each round then maximizes it
# again and closes it while maximized, and the next showing must restore to the
# same size and place as the first: a window mapped while maximized tells the
# window manager nothing else to restore to.
#
# Usage: simulator_window.sh PROGRAM SCREENSHOT_FOLDER
# Exits 77 (skipped) with the reason when no X server or window manager can be
# started here.
set -uo pipefail

prog=$1
shots=$2
rounds=3
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The Progression bet system beside the program, chosen by the settings file:
# "Start Test" needs a loaded bet system.
mkdir -p "$folder/BetSystems"
cp "$(dirname "$prog")/BetSystems/Progression.rbs" "$folder/BetSystems/" || fail "no Progression plug-in beside $prog"
printf '%s\r\n' '[TESTSETTINGS]' 'BetSystem=Progression' >>"$settings"

start_program
main=$(await_window '^Rovanta \(version') || fail "the main window did not appear"
first=
for round in $(seq $rounds); do
  sleep 0.3
  # "Start Test": the right-hand button of the main window's bottom panel.
  click_in "$main" -40 -17
  sim=$(await_window '^Rovanta 3 - Simulator$') || fail "round $round: the simulator window did not appear"
  wait_for 50 is_maximized "$sim" || fail "round $round: the simulator window is not shown maximized"
  sleep 0.5

  double_click_title "$sim"
  wait_for 50 not_maximized "$sim" || fail "round $round: the simulator window cannot be restored"
  sleep 0.5
  read -r x y width height <<<"$(client_area "$sim")"
  shoot "round${round}_restored"
  echo "round $round: restored to ${width} x ${height} at $x, $y"
  [ "$width $height" = "784 662" ] ||
    fail "round $round: restored, the simulator's client area is $width x $height, not 784 x 662"
  if [ -z "$first" ]; then
    first="$x $y"
  elif [ "$x $y" != "$first" ]; then
    fail "round $round: restored at $x, $y, not at $first as at the first showing"
  fi

  # Maximized again and closed so, by the window manager's close.
  double_click_title "$sim"
  wait_for 50 is_maximized "$sim" || fail "round $round: the simulator window cannot be maximized again"
  sleep 0.3
  wm_close "$sim"
  wait_for 150 gone '^Rovanta 3 - Simulator$' || fail "round $round: the simulator window stays after Alt+F4"
done

close_program
echo "PASSED"
