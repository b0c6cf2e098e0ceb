#!/usr/bin/env bash
# Network play between two instances of the real program on 127.0.0.1: the relay on a free port,
# a session prepared as the lobby leaves it (pairlock-netprep), and two headless instances, each
# with its own writable folder, that resume it from their net-start files and play for a bounded
# time, each printing its result line. Then the same with the host killed mid-game: the other
# instance takes the host's seat and the host role and plays on.
#
#   netplay.sh <bin folder> <work folder>
#
# Every wait is bounded; the exit status is 0 when both runs did what they should.
set -euo pipefail
# wait_for: waits (bounded) until a command holds; fails with the reason otherwise.
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
# enter_work and start_relay.
source "$(dirname "${BASH_SOURCE[0]}")/relay_work.sh"

# The game both instances play: a Duvizevozir race on the one shared board ("Shared Tiles", the
# classic game every machine plays, is the other game of that kind; GAME_TYPE chooses it).
GAME_TYPE=${GAME_TYPE:-Duvizevozir}
# Each instance plays until the script has seen what it waits for, then is asked to end (its
# result line comes with the orderly end); the autoplay's own limit only backs the waits up.
PLAY_LIMIT=150
WAIT_SECONDS=45

relay_pid=
pids=()
watchdogs=()
cleanup() {
  for pid in "${pids[@]}" "${watchdogs[@]}" $relay_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "netplay: $*" >&2
  for file in */out */err relay.err; do [ -f "$file" ] && { echo "--- $file" >&2; tail -n 20 "$file" >&2; }; done
  for file in */j8.log; do [ -f "$file" ] && { echo "--- $file" >&2; grep -v "not built yet" "$file" | tail -n 30 >&2; }; done
  exit 1
}

enter_work "$1" "$2"
start_relay

# Starts one instance in its folder: it plays by itself, printing a progress line at each pair
# and at the host's change, and its result line when it ends. Its pid is the program's own; a
# watchdog ends it after 200 s.
start_instance() {
  local folder=$1
  J8_HOME="$PWD/$folder" J8_HEADLESS=1 J8_AUTOPLAY=$PLAY_LIMIT MLDEBUG=FILE \
    "$bin/pairlock" > "$folder/out" 2> "$folder/err" &
  local pid=$!
  pids+=($pid)
  (sleep 200; kill -9 "$pid" 2>/dev/null) > /dev/null 2>&1 &
  watchdogs+=($!)
}

result() { grep '^pairlock net result: ' "$1/out" || true; }
progress() { grep '^pairlock net progress: ' "$1/out" | tail -n 1 || true; }
field() { sed -n "s/.* $2 \([0-9-][0-9]*\).*/\1/p" <<< "$1"; }
# The last progress line of the folder shows at least `n` in the field.
at_least() { local line; line=$(progress "$1"); [ -n "$line" ] && [ "$(field "$line" "$2")" -ge "$3" ]; }
# Asks the instance to end in order and waits for it.
finish() { kill -TERM "$1" 2>/dev/null || true; wait "$1" || fail "an instance ended with an error"; }

# --- A whole game: both instances play until each has seen pairs go.
mkdir -p one/ann one/bo
"$bin/pairlock-netprep" dp.ini "$GAME_TYPE" one/ann=Ann one/bo=Bo > one/prep.out || fail "no session prepared"
start_instance one/ann
start_instance one/bo
wait_for "one/ann saw no pair removed" at_least one/ann pairs 2
wait_for "one/bo saw no pair removed" at_least one/bo pairs 2
# Both asked to end at once, so neither sees the other leave first.
for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
for pid in "${pids[@]}"; do wait "$pid" || fail "an instance ended with an error"; done
pids=()
for folder in one/ann one/bo; do
  line=$(result $folder)
  [ -n "$line" ] || fail "$folder printed no result"
  echo "netplay: $folder: $line"
  [ "$(field "$line" pairs)" -gt 0 ] || fail "$folder removed no pair"
done

# --- The host leaves: Ann (the lowest player id, so the host) is killed mid-game; Bo's machine
# takes her seat and the host role and goes on removing pairs.
mkdir -p two/ann two/bo
"$bin/pairlock-netprep" dp.ini "$GAME_TYPE" two/ann=Ann two/bo=Bo > two/prep.out || fail "no session prepared"
start_instance two/ann
ann=${pids[0]}
start_instance two/bo
bo=${pids[1]}
# Until the host has played a while (Bo has seen pairs go), then it is killed.
wait_for "two/bo saw no pair removed while the host played" at_least two/bo pairs 2
kill -9 "$ann" 2>/dev/null || fail "the host was gone before it was killed"
wait "$ann" 2>/dev/null || true
# Bo's machine takes the host role, then removes pairs as the host.
wait_for "Bo's machine did not take the host role" at_least two/bo migrated 1
wait_for "no pair was removed after the host left" at_least two/bo since 1
finish "$bo"
pids=()
line=$(result two/bo)
[ -n "$line" ] || fail "two/bo printed no result"
echo "netplay: two/bo after the host was killed: $line"
[ "$(field "$line" migrated)" = 1 ] || fail "Bo's machine did not take the host role"
[ "$(field "$line" host)" = 1 ] || fail "Bo is not the host"
[ "$(field "$line" since)" -gt 0 ] || fail "no pair was removed after the host left"
echo "netplay: both runs passed"
