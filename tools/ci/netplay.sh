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

# The game both instances play. The one network game on one shared board built so far is the
# classic tile game ("Shared Tiles"); the Duvizevozir race comes later ("Duvizevozir").
GAME_TYPE="Shared Tiles"
PLAY_SECONDS=8

bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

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

# The relay on a free port, read back from its first line.
printf '[Relay]\nRelayAddress=127.0.0.1\nRelayPort=0\n' > relay.ini
"$bin/pairlock-relay" relay.ini > relay.out 2> relay.err &
relay_pid=$!
port=
for _ in $(seq 50); do
  port=$(sed -n 's/^pairlock-relay: serving 127\.0\.0\.1 port \([0-9]*\)$/\1/p' relay.out)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the relay did not start"
printf '[Relay]\nRelayAddress=127.0.0.1\nRelayPort=%s\n' "$port" > dp.ini

# Starts one instance in its folder: it plays for `seconds` and prints its result line. Its pid
# is the program's own (the script kills the host itself); a watchdog ends it after 90 s.
start_instance() {
  local folder=$1 seconds=$2
  J8_HOME="$PWD/$folder" J8_HEADLESS=1 J8_AUTOPLAY=$seconds MLDEBUG=FILE \
    "$bin/pairlock" > "$folder/out" 2> "$folder/err" &
  local pid=$!
  pids+=($pid)
  (sleep 90; kill -9 "$pid" 2>/dev/null) > /dev/null 2>&1 &
  watchdogs+=($!)
}

result() { grep '^pairlock net result: ' "$1/out" || true; }
field() { sed -n "s/.* $2 \([0-9-][0-9]*\).*/\1/p" <<< "$1"; }

# --- A whole game: both instances play to their time.
mkdir -p one/ann one/bo
"$bin/pairlock-netprep" dp.ini "$GAME_TYPE" one/ann=Ann one/bo=Bo > one/prep.out || fail "no session prepared"
start_instance one/ann $PLAY_SECONDS
start_instance one/bo $PLAY_SECONDS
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
start_instance two/ann 60
ann=${pids[0]}
start_instance two/bo $((PLAY_SECONDS + 10))
bo=${pids[1]}
# Until the host has played a while (its log shows a removed pair), then it is killed.
for _ in $(seq 200); do
  grep -q "GOT arrangement packet" two/bo/j8.log 2>/dev/null && break
  sleep 0.1
done
sleep 4
kill -9 "$ann" 2>/dev/null || fail "the host was gone before it was killed"
wait "$ann" 2>/dev/null || true
wait "$bo" || fail "Bo's instance ended with an error"
pids=()
line=$(result two/bo)
[ -n "$line" ] || fail "two/bo printed no result"
echo "netplay: two/bo after the host was killed: $line"
[ "$(field "$line" migrated)" = 1 ] || fail "Bo's machine did not take the host role"
[ "$(field "$line" host)" = 1 ] || fail "Bo is not the host"
[ "$(field "$line" since)" -gt 0 ] || fail "no pair was removed after the host left"
echo "netplay: both runs passed"
