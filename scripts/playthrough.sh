#!/bin/sh
# A first run played end to end in the real game: part one starts a new run
# from the menu and ends with a save and the quit, part two starts the game
# again and continues the run. Screenshots and the two logs go to OUTDIR.
#   scripts/playthrough.sh [--window] [--binary PATH] OUTDIR
# --window plays in a window (under a display, or xvfb-run) instead of headless.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
binary="$here/build/vessrin"
mode=--headless
while [ $# -gt 1 ]; do
  case "$1" in
    --window) mode=; shift ;;
    --binary) binary=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--window] [--binary PATH] OUTDIR" >&2; exit 2; }
out=$1
scripts="$here/tests/app/playthrough"
rm -rf "$out/data"
mkdir -p "$out/data"
# A player who has done the basic course: the menu lets a new run start.
printf '{"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}}\n' > "$out/data/prefs.json"
cd "$out"
status=0
"$binary" $mode --seed 7 --data-dir data --frames 12000 --input-script "$scripts/first-run.txt" \
  --script-log part1.log > part1.out 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "playthrough part one failed (status $status):" >&2
  grep FAIL part1.log >&2 || tail -5 part1.out >&2
  exit 1
fi
"$binary" $mode --seed 7 --data-dir data --frames 6000 --input-script "$scripts/continued-run.txt" \
  --script-log part2.log > part2.out 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "playthrough part two failed (status $status):" >&2
  grep FAIL part2.log >&2 || tail -5 part2.out >&2
  exit 1
fi
echo "playthrough passed; screenshots and logs in $out"
