#!/bin/sh
# Two players play one layer together in two real games on loopback: Ann hosts
# it (and starts a new run from the menu) and Bob joins her directly, or with
# --relay both meet in an Internet room of vessrin-relay, where Ann is the
# first one in and so simulates it. The scripts are tests/app/relay/session-
# ann.txt and session-bob.txt; logs and screenshots go to OUTDIR.
#   scripts/session.sh [--window] [--relay] [--binary PATH] [--relay-binary PATH] OUTDIR
# --window plays both in windows (under a display, or xvfb-run) instead of headless.
# Every process is bounded in time, ports are the system's choice, and each
# game starts only once the other side is in the state it needs.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
binary="$here/build/vessrin"
relay_binary="$here/build/vessrin-relay"
mode=--headless
relay=
while [ $# -gt 1 ]; do
  case "$1" in
    --window) mode=; shift ;;
    --relay) relay=1; shift ;;
    --binary) binary=$2; shift 2 ;;
    --relay-binary) relay_binary=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--window] [--relay] [--binary PATH] [--relay-binary PATH] OUTDIR" >&2; exit 2; }
out=$1
scripts="$here/tests/app/relay"
limit=${SESSION_TIMEOUT:-420}
rm -rf "$out"
mkdir -p "$out/ann" "$out/bob" || exit 1
for who in ann bob; do
  # Players who have done the basic course: the menu lets a new run start.
  printf '{"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}}\n' > "$out/$who/prefs.json"
done
cd "$out" || exit 1

# game WHO NAME OPTIONS...: one game with its script, bounded in time. Run in a
# subshell, which it replaces: the subshell's pid is then the time limit's, and
# a kill of it reaches the game.
game() {
  who=$1 name=$2
  shift 2
  exec timeout -k 5 "$limit" "$binary" $mode --seed 7 --data-dir "$who" --frames 400000 --name "$name" "$@" \
    --input-script "$scripts/session-$who.txt" --script-log "$who.log" > "$who.out" 2>&1
}
# wait_for FILE TEXT PID: until FILE holds TEXT, at most 400 s, or PID has ended.
wait_for() {
  i=0
  while [ $i -lt 4000 ]; do
    grep -q "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

relay_pid=
if [ -n "$relay" ]; then
  timeout -k 5 $((limit + 60)) "$relay_binary" --port 0 --data relay-data > relay.out 2>&1 &
  relay_pid=$!
  wait_for relay.out listening $relay_pid || { echo "session: the relay did not start" >&2; cat relay.out >&2; exit 1; }
  port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' relay.out)
  (game ann Ann --relay "127.0.0.1:$port" --room Cave) &
  ann_pid=$!
  # Bob comes once Ann is in: the first one in simulates the room.
  if wait_for relay.out '(1 there)' $ann_pid; then
    (game bob Bob --relay "127.0.0.1:$port" --room Cave)
    bob_status=$?
  else
    echo "session: Ann never got into the room" >&2
    bob_status=1
  fi
else
  (game ann Ann --host 0) &
  ann_pid=$!
  # Bob joins once Ann's layer is ready, at the port her game chose.
  port=
  wait_for ann.log 'ok: world-ready' $ann_pid && port=$(sed -n 's/.*hosting on UDP port \([0-9]*\).*/\1/p' ann.out)
  if [ -n "$port" ]; then
    (game bob Bob --join "127.0.0.1:$port")
    bob_status=$?
  else
    echo "session: Ann's hosted layer never became ready" >&2
    bob_status=1
  fi
fi
# Ann stays until Bob has left; when he failed she is stopped.
[ $bob_status -eq 0 ] || kill $ann_pid 2>/dev/null
wait $ann_pid
ann_status=$?
if [ -n "$relay_pid" ]; then
  kill $relay_pid 2>/dev/null
  wait $relay_pid
fi
if [ $bob_status -ne 0 ] || [ $ann_status -ne 0 ]; then
  echo "session failed (Ann $ann_status, Bob $bob_status):" >&2
  grep -h FAIL ann.log bob.log >&2 || tail -n 5 ann.out bob.out >&2
  exit 1
fi
echo "session passed; screenshots and logs in $out"
