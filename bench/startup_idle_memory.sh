#!/bin/sh
# The game beside the least a game window does (bench/reference/tMinimalSdl.cpp: "minimal" draws
# as the game does, "minimal-default" with the renderer SDL picks by itself), each started ROUNDS
# times in turn on one virtual X server without a sound card:
#   start-up: from the start to the title drawn (the game's "The title is shown" debug line, the
#             first frame on the title, J8_TEST_SCENE=title) and to the minimal window's present;
#   idle:     processor time of all threads over IDLE seconds once shown, as a share of a core;
#   memory:   the peak resident size (VmHWM) at the end of that wait.
# Medians are printed. Run after `make bench` (it builds the minimal window in build/bench/bin):
#   bench/startup_idle_memory.sh [ROUNDS] [IDLE]
set -eu
ROUNDS=${1:-9}
IDLE=${2:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=$ROOT/build/release/bin/pairlock
MINIMAL=$ROOT/build/bench/bin/minimal_sdl
[ -x "$GAME" ] || { echo "build the game first (make build)"; exit 1; }
[ -x "$MINIMAL" ] || { echo "build the benchmarks first (make bench)"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

now_ms() { date +%s%3N; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }

# One run: $1 name, $2 the line that marks the first picture, then the command.
run_one() {
  name=$1 mark=$2
  shift 2
  fifo=$WORK/out
  rm -f "$fifo" && mkfifo "$fifo"
  start=$(now_ms)
  "$@" >"$fifo" 2>&1 &
  pid=$!
  shown=""
  while IFS= read -r line; do
    case $line in *"$mark"*) shown=$(now_ms); break ;; esac
  done <"$fifo"
  cat "$fifo" >/dev/null &
  drain=$!
  [ -n "$shown" ] || { echo "$name: never shown"; kill "$pid" 2>/dev/null; return 1; }
  a=$(cpu_ns "$pid")
  sleep "$IDLE"
  b=$(cpu_ns "$pid")
  peak=$(awk '/VmHWM/ {print $2}' /proc/"$pid"/status)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$drain" 2>/dev/null || true
  echo "$name $((shown - start)) $(((b - a) / (IDLE * 100000))) $peak" >>"$WORK/results"
}

i=0
while [ "$i" -lt "$ROUNDS" ]; do
  home=$WORK/home$i
  mkdir -p "$home"
  run_one game "The title is shown" env J8_HOME="$home" J8_TEST_SCENE=title MLDEBUG=DBWIN "$GAME"
  run_one minimal presented "$MINIMAL"
  run_one minimal-default presented "$MINIMAL" default
  i=$((i + 1))
done

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for name in game minimal minimal-default; do
  startup=$(awk -v n=$name '$1 == n {print $2}' "$WORK/results" | median)
  idle=$(awk -v n=$name '$1 == n {print $3}' "$WORK/results" | median)
  peak=$(awk -v n=$name '$1 == n {print $4}' "$WORK/results" | median)
  printf '%-16s start-up %5d ms   idle %3d.%02d %% of a core   peak resident %6d kB\n' \
    "$name" "$startup" $((idle / 100)) $((idle % 100)) "$peak"
done
