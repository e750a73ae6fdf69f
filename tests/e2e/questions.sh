#!/usr/bin/env bash
# Questions that offer only Yes and No, under a real window manager. A user who
# sends one away - Escape, the title bar's close button, Alt+F4 - must lose
# nothing: the question stays until a button answers it. One spin is entered on
# the play window and the window closed; its save question is sent away all
# three ways, must still be on screen with no history file written, and Yes then
# saves the spin in history/. The same holds for the question about a typed
# comment when the program must end (the responsible-gambling window declined).
#
# Usage: questions.sh PROGRAM SCREENSHOT_FOLDER
# Exits 77 (skipped) with the reason when no X server or window manager can be
# started here.
set -uo pipefail

prog=$1
shots=$2
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

save_question='^Save spins to a file\?$'

# The history files written so far, with their bytes as decimal numbers.
history_files() {
  local f
  for f in "$folder"/history/*.hrv; do
    [ -e "$f" ] || continue
    echo "$(basename "$f"): $(od -An -tu1 -v "$f" | xargs)"
  done
}

# Sends the question $1 (a window id) away in the way $2 names.
dismiss() {
  local fx fy fw extents l r t b
  case $2 in
    Escape)
      xdotool windowactivate --sync "$1" 2>/dev/null
      xdotool key --clearmodifiers Escape
      ;;
    "the close button")
      # openbox puts the close button last in the title bar, at its right end.
      read -r fx fy fw _ <<<"$(frame_bounds "$1")"
      extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
      IFS=, read -r l r t b <<<"$extents"
      xdotool mousemove $((fx + fw - r - 10)) $((fy + t / 2)) click 1
      ;;
    Alt+F4)
      xdotool windowactivate --sync "$1" 2>/dev/null
      xdotool key --clearmodifiers alt+F4
      ;;
  esac
}

start_program
start_play "one spin"
sleep 0.5
locate_table "$play"
# Number 32 (the second cell of the wheel) picked on the table, then "Add".
read -r cx cy <<<"$(sed -n 2p <<<"$cell_centres")"
xdotool mousemove $((tx + cx)) $((ty + cy)) click 1 mousemove $((tx - 69)) $((ty + 2 - 21)) click 1
sleep 0.5
shoot one_spin

wm_close "$play" "^(Confirmation|Save spins to a file\\?)\$"
question=$(await_window "^(Confirmation|Save spins to a file\\?)\$") || fail "no question on closing the play window"
if [ -n "$(find_window '^Confirmation$')" ]; then
  # A search runs: Yes to stopping it.
  xdotool windowactivate --sync "$question" 2>/dev/null
  xdotool key --clearmodifiers Return
  question=$(await_window "$save_question") || fail "no save question after stopping play"
fi
sleep 0.5
shoot save_question
for how in Escape "the close button" Alt+F4; do
  dismiss "$question" "$how"
  sleep 1
  shoot "save_question_after_${how// /_}"
  [ "$(find_window "$save_question")" = "$question" ] ||
    fail "$how sends the save question away without an answer (history: $(history_files))"
  [ -z "$(history_files)" ] || fail "$how on the save question wrote a history file: $(history_files)"
  echo "$how: the save question stays, no history file yet"
done

# Yes: the default button.
xdotool windowactivate --sync "$question" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for 150 gone '^Rovanta Play$' || fail "the play window stays after Yes to the save question"
saved=$(history_files)
echo "after Yes: $saved"
[[ $saved =~ ^[0-9_]+\.hrv:\ 32$ ]] || fail "Yes did not save the one spin 32 in history/: '$saved'"

# --- The comment question where the program must end: a comment typed on the
# "History Manager" page for the file just saved, then the responsible-gambling
# window declined. Sent away all three ways, the question must stay, with no
# comment file written and the program still running; Yes then saves the comment
# and the program ends.
main=$(await_window '^Rovanta \(version') || fail "the main window did not come back after play"
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.3
# The "History Manager" tab, "Reload list" (the list was read at start-up), the
# first file of the list, its comment box.
click_in "$main" 342 69
sleep 0.3
click_in "$main" 40 95
sleep 0.3
click_in "$main" 69 138
sleep 0.3
click_in "$main" 318 -108
xdotool type --delay 20 "lucky row"
sleep 0.3
shoot comment_typed
# Help, "Responsible Gambling" (its first item), "I will not play today" (the
# left-hand button, 218 pixels wide, 10 pixels from the window's edges).
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key --clearmodifiers Return
rg=$(await_window '^Responsible Gambling$') || fail "the responsible-gambling window did not open from the Help menu"
sleep 0.3
click_in "$rg" $((10 + 109)) -17
question=$(await_window '^Confirmation$') || fail "no comment question on declining the responsible-gambling window"
sleep 0.5
shoot comment_question
comment_files() { ls "$folder"/history/*.txt 2>/dev/null; }
for how in Escape "the close button" Alt+F4; do
  dismiss "$question" "$how"
  sleep 1
  shoot "comment_question_after_${how// /_}"
  [ "$(find_window '^Confirmation$')" = "$question" ] ||
    fail "$how sends the comment question away without an answer (comment files: $(comment_files))"
  [ -z "$(comment_files)" ] || fail "$how on the comment question wrote $(comment_files)"
  kill -0 "$prog_pid" 2>/dev/null || fail "$how on the comment question ended the program"
  echo "$how: the comment question stays, no comment file yet"
done
xdotool windowactivate --sync "$question" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for 150 program_ended || fail "the program does not end after Yes to the comment question"
wait "$prog_pid" 2>/dev/null
prog_pid=
comment=$(cat "$folder"/history/*.txt 2>/dev/null)
echo "after Yes: the comment file holds '$comment'"
[ "$comment" = "lucky row" ] || fail "Yes did not save the comment: '$comment'"

echo "PASSED: the save question and the comment question stay through Escape, the close button and Alt+F4; Yes saved the spin and the comment"
exit 0
