#!/usr/bin/env bash
# The borders a user drags inside two windows, under a real window manager:
# - the play window's picker, with the wheel at wide cells: the border between
#   the spin list and the table dragged 150 pixels towards the table, and every
#   cell of the wheel must still be on screen in its number's colour;
# - the History Preview with the manual panel open: the border between its two
#   panels dragged a little and as far as it goes, up and down, and both
#   captions and "Apply" must stay whole in the window.
#
# Usage: splitters.sh PROGRAM SCREENSHOT_FOLDER
# Exits 77 (skipped) with the reason when no X server or window manager can be
# started here.
set -uo pipefail

prog=$1
shots=$2
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The typed spins are the history source, so that "Show" opens the manual panel.
sed -i 's/^HistSpinsReal=0\r$/&\nHistFile=Manual Enter\r/' "$settings"
grep -q '^HistFile=Manual Enter' "$settings" || fail "the settings file names no manual history source"

# A drag with the left button held, in ten steps: from $1,$2 by $3,$4 pixels.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  for step in $(seq 10); do
    xdotool mousemove $(($1 + $3 * step / 10)) $(($2 + $4 * step / 10))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.5
}

# A part of a screenshot, as its own picture: $1 the shot, $2 the part's name,
# then width height left top.
crop() {
  convert "$1" -crop "$3x$4+$5+$6" +repage "$work/$2.png"
}
# How many pixels two pictures of the same size differ in (beyond the rounding
# of a gradient, which may differ by one in a colour with its place).
differing() {
  compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

start_program

# --- The picker's border, dragged towards the table.
start_play "picker"
sleep 1
locate_table "$play"
shoot picker_before
# The border's handle lies just left of the table, in the middle of its height.
drag $((tx - 3)) $((ty + table_height / 2)) 150 0
shoot picker_dragged
locate_table "$play"
echo "picker: after the drag the play window is ${pw}x${ph} at $px,$py, the table at $tx,$ty"
cut_off=()
while read -r cx cy; do
  # Each cell whole inside the window, and its colour just inside its border.
  if [ $((tx + cx + 15)) -gt $((px + pw)) ] || [ $((ty + cy + 10)) -gt $((py + ph)) ] ||
    [ $((tx + cx - 15)) -lt "$px" ]; then
    cut_off+=("$cx,$cy")
    continue
  fi
  colour=$(pixel "$((tx + cx - 13))" "$((ty + cy - 8))" "$work/play.png")
  [[ $colour == "255 0 0" || $colour == "0 0 0" || $colour == "0 128 0" ]] || cut_off+=("$cx,$cy:$colour")
done <<<"$cell_centres"
[ "${#cut_off[@]}" -eq 0 ] ||
  fail "after the picker's border was dragged 150 pixels towards the table, ${#cut_off[@]} wheel cells are cut off: ${cut_off[*]}"
close_play_yes "picker"

# --- The History Preview's border, both ways.
main=$(await_window '^Rovanta \(version') || fail "the main window did not appear after play"
wait_for 50 main_back "$main" || fail "the main window is not back after play ($(main_state "$main"))"
# "Show" beside the history source on the "General Settings" page.
click_in "$main" 207 204
preview=$(await_window '^History Preview$') || fail "\"Show\" opens no History Preview"
sleep 0.5
read -r vx vy vw vh <<<"$(client_area "$preview")"
[ "$vw $vh" = "580 229" ] || fail "the History Preview's client area is ${vw}x${vh}, not 580x229"
shoot preview_before
import -display ":$display" -window root "$work/before.png"
# Column 3 of the client area runs through both caption bars (blue) and nothing
# else blue: the lower bar's rows, as the window opens.
lower=$(convert "$work/before.png" -crop "1x${vh}+$((vx + 3))+$vy" +repage -depth 8 txt:- |
  awk -F'[,:() ]+' 'NR > 1 {
    blue = ($5 > $3 + 60)
    if (blue && !inbar) {runs++; start = $2}
    if (!blue && inbar && runs == 2) {print start, $2 - start; exit}
    inbar = blue
  }')
read -r lower_top lower_height <<<"$lower"
[ -n "${lower_height:-}" ] && [ "$lower_height" -ge 20 ] ||
  fail "the lower panel's caption was not found in the History Preview ($lower)"
# What must stay whole: the upper caption at the top, "Apply" in the bar at the
# bottom, and the lower caption wherever the border leaves it.
crop "$work/before.png" top_before "$vw" 20 "$vx" "$vy"
crop "$work/before.png" apply_before "$vw" 32 "$vx" $((vy + vh - 32))
crop "$work/before.png" caption_before "$vw" "$lower_height" "$vx" $((vy + lower_top))
echo "preview: client ${vw}x${vh} at $vx,$vy, the lower caption ${lower_height} pixels high at $lower_top"
# The handle lies right above the lower panel's caption bar; it moves with the
# border, so each drag starts where the caption now is.
handle_y=$((vy + lower_top - 6))
for move in -20 20 20 -20 -300 300; do
  drag $((vx + vw / 2)) "$handle_y" 0 "$move"
  shot="$work/after.png"
  import -display ":$display" -window root "$shot"
  crop "$shot" top_after "$vw" 20 "$vx" "$vy"
  crop "$shot" apply_after "$vw" 32 "$vx" $((vy + vh - 32))
  crop "$shot" client_after "$vw" "$vh" "$vx" "$vy"
  found=$(compare -metric AE -fuzz 3% -dissimilarity-threshold 1 -subimage-search "$work/client_after.png" "$work/caption_before.png" null: 2>&1 |
    sed -n 's/^0 @ 0,\([0-9]*\)$/\1/p')
  echo "preview, border dragged by $move: the upper caption differs in $(differing "$work/top_before.png" "$work/top_after.png") pixels, the Apply bar in $(differing "$work/apply_before.png" "$work/apply_after.png"), the lower caption found at ${found:-nowhere}"
  [ "$(differing "$work/top_before.png" "$work/top_after.png")" = 0 ] || {
    shoot "preview_$move"
    fail "after the History Preview's border was dragged by $move pixels the upper caption is not whole at the top"
  }
  [ "$(differing "$work/apply_before.png" "$work/apply_after.png")" = 0 ] || {
    shoot "preview_$move"
    fail "after the History Preview's border was dragged by $move pixels \"Apply\" is not whole at the bottom"
  }
  [ -n "$found" ] || {
    shoot "preview_$move"
    fail "after the History Preview's border was dragged by $move pixels the lower caption is not whole"
  }
  handle_y=$((vy + found - 6))
done
shoot preview_after
# Closed by its close button's key, as a user does.
xdotool windowactivate --sync "$preview" 2>/dev/null
xdotool key --clearmodifiers Escape
wait_for 50 gone '^History Preview$' || fail "the History Preview stays after Escape"

close_program
echo "PASSED: the picker's border stops at the table; the History Preview's border keeps both captions and \"Apply\""
exit 0
