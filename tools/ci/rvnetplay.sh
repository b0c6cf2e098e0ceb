#!/usr/bin/env bash
# A network Ravelstone game between two instances of the real program on 127.0.0.1: the relay on
# a free port, a session prepared as the lobby leaves it (pairlock-netprep), and a host and a guest,
# each in its own writable folder, that resume it from their net-start files and play their seats
# by themselves (J8_AUTOPLAY). Each prints a line at every record the host sends, with the turn and
# a digest of its board, and a result line at the game's end or once the game has shown a Draw, a
# Done and a power and run its turns. Both machines must print the same lines, step by step, up to
# the same result.
#
#   rvnetplay.sh <bin folder> <work folder>
#
# Every wait is bounded; the exit status is 0 when the two machines agreed throughout.
set -euo pipefail
# wait_for: waits (bounded) until a command holds; fails with the reason otherwise.
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
# enter_work and start_relay.
source "$(dirname "${BASH_SOURCE[0]}")/relay_work.sh"

# The self-play's own limit only backs the waits up: each instance is asked to end once both have
# printed their result.
PLAY_LIMIT=100
WAIT_SECONDS=80

relay_pid=
pids=()
cleanup() {
  for pid in "${pids[@]}" $relay_pid; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "rvnetplay: $*" >&2
  for file in */err relay.err; do [ -f "$file" ] && { echo "--- $file" >&2; tail -n 20 "$file" >&2; }; done
  for file in */out; do [ -f "$file" ] && { echo "--- $file" >&2; tail -n 15 "$file" >&2; }; done
  for file in */j8.log; do [ -f "$file" ] && { echo "--- $file" >&2; grep -v "not built yet" "$file" | tail -n 30 >&2; }; done
  exit 1
}

enter_work "$1" "$2"
start_relay

mkdir -p ann bo
"$bin/pairlock-netprep" dp.ini Ravelstone ann=Ann bo=Bo > prep.out || fail "no session prepared"
for folder in ann bo; do
  J8_HOME="$PWD/$folder" J8_HEADLESS=1 J8_AUTOPLAY=$PLAY_LIMIT MLDEBUG=FILE \
    "$bin/pairlock" > "$folder/out" 2> "$folder/err" &
  pids+=($!)
done

result() { grep '^pairlock rv result: ' "$1/out" || true; }
has_result() { [ -n "$(result "$1")" ]; }
field() { sed -n "s/.* $2 \([0-9a-f-][0-9a-f]*\).*/\1/p" <<< "$1"; }
wait_for "ann's machine reached no result" has_result ann
wait_for "bo's machine reached no result" has_result bo
# Both asked to end at once, so neither sees the other leave first.
for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
for pid in "${pids[@]}"; do wait "$pid" || fail "an instance ended with an error"; done
pids=()

ann=$(result ann)
bo=$(result bo)
echo "rvnetplay: ann: $ann"
echo "rvnetplay: bo:  $bo"
[ "$ann" = "$bo" ] || fail "the machines reached different results"
steps=$(field "$ann" step)
# Every step up to the result, on both machines: the same record, turn, scores and digest.
for folder in ann bo; do
  grep '^pairlock rv step ' "$folder/out" | head -n "$steps" > "$folder.steps"
  [ "$(wc -l < "$folder.steps")" = "$steps" ] || fail "$folder printed fewer steps than its result counts"
done
diff ann.steps bo.steps > steps.diff || fail "the machines parted: $(head -n 4 steps.diff | tr '\n' ' ')"
grep -q ': arrangement ' ann.steps || fail "no arrangement reached the machines"
# Both panels name the host's deal's roles: Ann, the first seat, plays the Slayer.
grep -q ' roles Ann/Bo$' <<< "$ann" || fail "the panels do not name Ann the Slayer and Bo the Master"
[ "$(field "$ann" outcome)" != 0 ] || {
  # A game stopped short of its end must have shown each kind of turn it is stopped for.
  for kind in draws dones powers; do [ "$(field "$ann" $kind)" -gt 0 ] || fail "the game showed no $kind"; done
}
echo "rvnetplay: $steps steps agreed on both machines"
