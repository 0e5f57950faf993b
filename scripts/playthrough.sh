#!/bin/sh
# A first run played end to end in the real game: part one starts a new run
# from the menu and ends with a save and the quit, part two starts the game
# again and continues the run. Screenshots and the two logs go to OUTDIR.
#   scripts/playthrough.sh [--window] [--touch] [--binary PATH] OUTDIR
# --window plays in a window (under a display, or xvfb-run) instead of headless.
# --touch plays both parts with touches alone on a 2400 x 1080 phone screen.
# --whole plays the whole run in three starts of the game: from the menu through
# a treated wound and the layers down to a save at the bottom of layer 4; from
# there to a save at the bottom of layer 8; from there to the blue heart of layer
# 9 and the drill pod that takes the cargo on to the ascent layer; the game keeps
# no save from there on, so the same start goes on with the climb of the ascent
# layer through its floating rock to its top, the surface breach, the end lab and
# the biopod ending, back in the menu.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
binary="$here/build/vessrin"
mode=--headless
touch=
whole=
while [ $# -gt 1 ]; do
  case "$1" in
    --window) mode=; shift ;;
    --touch) touch=1; shift ;;
    --whole) whole=1; shift ;;
    --binary) binary=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--window] [--touch|--whole] [--binary PATH] OUTDIR" >&2; exit 2; }
out=$1
scripts="$here/tests/app/playthrough"
[ -n "$whole" ] && scripts="$here/tests/app/whole-run"
rm -rf "$out/data"
mkdir -p "$out/data"
# A player who has done the basic course: the menu lets a new run start.
printf '{"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}}\n' > "$out/data/prefs.json"
cd "$out"
# Each start of the game is bounded: a hung run fails instead of holding the test.
limit=${PLAYTHROUGH_TIMEOUT:-700}
# play PART SCRIPT FRAMES [OPTIONS]: one start of the game; a failure names its step.
# SCRIPT may be A.txt+B.txt: B goes on where A leaves off, in the same start (joined
# into PART-script.txt here); a part's closing `quit` is left out when another follows.
play() {
  status=0
  script="$scripts/$2"
  case "$2" in
    *+*) script="$1-script.txt"; : > "$script"
         last=${2##*+}
         for part in $(echo "$2" | tr '+' ' '); do
           if [ "$part" = "$last" ]; then cat "$scripts/$part" >> "$script"
           else sed '${/^+[0-9]* quit$/d;}' "$scripts/$part" >> "$script"; fi
         done ;;
  esac
  timeout -k 5 "$limit" "$binary" $mode --seed 7 --data-dir data --frames "$3" ${4:-} --input-script "$script" \
    --script-log "$1.log" > "$1.out" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    [ "$status" -eq 124 ] && echo "playthrough $1 ran longer than ${limit} s" >&2
    echo "playthrough $1 failed (status $status):" >&2
    grep FAIL "$1.log" >&2 || tail -5 "$1.out" >&2
    exit 1
  fi
}
if [ -n "$whole" ]; then
  play whole1 new-run-to-layer-4.txt 40000
  play whole2 continued-to-layer-8.txt 40000
  play whole3 blue-heart-to-layer-10.txt+ascent-to-end-lab.txt+end-lab-to-ending.txt 260000
  echo "whole-run playthrough passed; screenshots and logs in $out"
  exit 0
fi
if [ -n "$touch" ]; then
  play touch touch-run.txt 12000 "--size 2400x1080"
  play touch2 touch-continued-run.txt 6000 "--size 2400x1080"
  echo "touch playthrough passed; screenshots and log in $out"
  exit 0
fi
play part1 first-run.txt 12000
play part2 continued-run.txt 6000
echo "playthrough passed; screenshots and logs in $out"
