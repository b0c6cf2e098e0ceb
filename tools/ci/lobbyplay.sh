#!/usr/bin/env bash
# Two real instances of the program, each in its own virtual X server and folder, and the relay on
# 127.0.0.1, driven through the lobby as two players would: Ann goes from the title's Play with
# Others through the player information and the server list to the match room; Bo comes the same
# way, and a chat line passes each way in the match room; Ann creates a Corvane race and Bo joins
# it; the race's kind reaches Bo, a chat line passes each way in the game room, both launch, and
# each machine plays its own board by itself (J8_AUTOPLAY, at a quick pace) to the first round's
# end. Both machines must print the same round line (its winner, score and the series' state);
# then both are ended in order and print their result lines.
#
#   lobbyplay.sh <bin folder> <work folder> [corvane|duvizevozir]
#
# A Duvizevozir race (one shared board) is played until each machine has seen three pairs go, and
# needs no round result.
#
# Every step waits (bounded) on the line the program prints as a lobby screen opens or its rows
# change (J8_LOBBY_PROGRESS=1) before it clicks; there are no fixed pauses. The clicks are at the
# screens' places in a 1024 by 800 X screen (the window centred in it). Needs Xvfb and xdotool.
# The exit status is 0 when both played the race to the same round result.
set -euo pipefail
# wait_for: waits (bounded) until a command holds; fails with the reason otherwise.
source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

WAIT_SECONDS=45
PLAY_LIMIT=120
# The longest the first round may take once both have launched.
ROUND_SECONDS=90
# Milliseconds between two clicks of the self-play: a round of the race in well under a minute.
PLAY_STEP=${PLAY_STEP:-150}
# The first X display number tried (the low numbers stay for people's own servers).
FIRST_DISPLAY=${FIRST_DISPLAY:-140}
# The last one tried (a range of one's own on a shared machine).
LAST_DISPLAY=${LAST_DISPLAY:-199}

bin=$(cd "$1" && pwd)
work=$2
race=${3:-corvane}
case $race in
  corvane) race_kind=6 ;;
  duvizevozir) race_kind=7 ;;
  *) echo "lobbyplay: unknown race $race" >&2; exit 2 ;;
esac
rm -rf "$work"
mkdir -p "$work"
cd "$work"
work=$PWD

for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "lobbyplay: $tool is missing" >&2; exit 1; }
done

pids=()
xpids=()
# An instance whose X server has gone may not end on a plain kill: each is ended outright. The X
# servers are asked to end, so that they take their lock files with them.
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  for pid in "${xpids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "lobbyplay: $*" >&2
  for file in */out */err relay.err; do [ -f "$file" ] && { echo "--- $file" >&2; tail -n 25 "$file" >&2; }; done
  exit 1
}


# The relay on a free port, read back from its first line.
printf '[Relay]\nRelayAddress=127.0.0.1\nRelayPort=0\n' > relay.ini
"$bin/pairlock-relay" relay.ini > relay.out 2> relay.err &
pids+=($!)
relay_up() { grep -q '^pairlock-relay: serving 127\.0\.0\.1 port ' relay.out; }
wait_for "the relay did not start" relay_up
port=$(sed -n 's/^pairlock-relay: serving 127\.0\.0\.1 port \([0-9]*\)$/\1/p' relay.out)

# One X server for each player, on the first free display number from FIRST_DISPLAY on; a number
# taken meanwhile by another server is passed over. A
# lock file whose server is gone leaves its number free (the X server takes such a lock over).
declare -A display
display_taken() {
  local lock=/tmp/.X$1-lock holder
  [ -e "$lock" ] || return 1
  holder=$(tr -dc '0-9' < "$lock" 2>/dev/null || true)
  [ -n "$holder" ] && kill -0 "$holder" 2>/dev/null
}
start_x() {
  local who=$1 n pid
  for n in $(seq "$FIRST_DISPLAY" "$LAST_DISPLAY"); do
    display_taken "$n" && continue
    Xvfb ":$n" -screen 0 1024x800x24 -nolisten tcp > /dev/null 2>&1 &
    pid=$!
    # Up once it answers (a socket left by a server that is gone does not).
    x_up() { DISPLAY=:$n xdotool getmouselocation > /dev/null 2>&1 || ! kill -0 "$pid" 2>/dev/null; }
    wait_for "no X server for $who" x_up
    if kill -0 "$pid" 2>/dev/null; then
      xpids+=($pid)
      display[$who]=:$n
      return 0
    fi
  done
  fail "no free display for $who"
}

# The program in the player's folder, on the player's X server, from the title.
start_instance() {
  local who=$1
  mkdir -p "$who"
  printf '[Relay]\nRelayAddress=127.0.0.1\nRelayPort=%s\n' "$port" > "$who/dp.ini"
  (cd "$who" && DISPLAY=${display[$who]} J8_HOME="$work/$who" J8_TEST_SCENE=title J8_LOBBY_PROGRESS=1 \
    J8_AUTOPLAY=$PLAY_LIMIT J8_AUTOPLAY_STEP=$PLAY_STEP exec "$bin/pairlock" > out 2> err) &
  pids+=($!)
  eval "pid_$who=$!"
}

# The player's lines so far, and whether one matching the pattern came after the first `from`.
lines() { wc -l < "$1/out"; }
seen_after() { tail -n +$(($2 + 1)) "$1/out" | grep -q -- "$3"; }
# Waits for the progress line (a whole line after "pairlock lobby progress: ") after mark `from`.
expect() {
  local who=$1 from=$2 what=$3
  wait_for "$who: no \"$what\"" seen_after "$who" "$from" "^pairlock lobby progress: $what\$"
}
x() { local who=$1; shift; DISPLAY=${display[$who]} xdotool "$@"; }

# From the title to the match room.
to_match_room() {
  local who=$1 name=$2 mark
  expect "$who" 0 "title"
  mark=$(lines "$who")
  x "$who" mousemove 512 506 click 1
  expect "$who" "$mark" "open dNetEPIDialog"
  mark=$(lines "$who")
  x "$who" mousemove 580 318 click 1 type "$name"
  x "$who" key Return
  expect "$who" "$mark" "open dServerListDialog"
  expect "$who" "$mark" "servers 1"
  mark=$(lines "$who")
  x "$who" mousemove 300 286 click 1
  expect "$who" "$mark" "server selected 0"
  mark=$(lines "$who")
  x "$who" key Return
  expect "$who" "$mark" "open dNetMatchDialog"
}

# A chat line from one player to the other, typed at the room's chat line (x, y): it shows in the
# sender's room and in the other's.
chat() {
  local from=$1 to=$2 text=$3 at_x=$4 at_y=$5 from_mark to_mark
  from_mark=$(lines "$from")
  to_mark=$(lines "$to")
  x "$from" mousemove "$at_x" "$at_y" click 1 type "$text"
  x "$from" key Return
  expect "$from" "$from_mark" "chat .*$text.*"
  expect "$to" "$to_mark" "chat .*$text.*"
}

start_x ann
start_x bo

# Both in the match room, which is the server's lobby: a chat line each way.
start_instance ann
start_instance bo
to_match_room ann Ann
to_match_room bo Bo
chat ann bo "Anyone for a race" 570 527
chat bo ann "Bo is in" 570 527

# Ann creates the race: its name, then the kind list stepped on to the race's kind (Corvane the
# sixth, Duvizevozir the seventh).
mark=$(lines ann)
x ann mousemove 400 592 click 1
expect ann "$mark" "open dCreateNetGameDialog"
x ann mousemove 567 328 click 1 type "Evening race"
for kind in $(seq 2 "$race_kind"); do
  mark=$(lines ann)
  x ann mousemove 590 368 click 1
  expect ann "$mark" "kind $kind"
done
mark=$(lines ann)
x ann mousemove 422 526 click 1
expect ann "$mark" "open dMainNetDialog"

# Bo joins it from the match room's list.
expect bo 0 "games 1"
mark=$(lines bo)
x bo mousemove 300 268 click 1
expect bo "$mark" "game selected"
mark=$(lines bo)
x bo mousemove 282 592 click 1
expect bo "$mark" "open dMainNetDialog"
# The host's kind reaches the guest, and each room sees both people.
expect bo "$mark" "kind $race_kind"
expect bo 0 "people 2"
expect ann 0 "people 2"

# A chat line each way in the game room.
chat bo ann "hello from Bo" 560 517
chat ann bo "Ann here, launching" 560 517

# Both launch; each machine leaves the lobby and plays the race.
x bo mousemove 742 592 click 1
x ann mousemove 742 592 click 1
expect ann 0 "launch"
expect bo 0 "launch"

field() { sed -n "s/.* $2 \([0-9-][0-9]*\).*/\1/p" <<< "$1"; }
ann_round=
if [ "$race" = corvane ]; then
  # The first round's end on both machines: the same winner, score and series.
  round() { grep '^pairlock net round: ' "$1/out" || true; }
  has_round() { [ -n "$(round "$1")" ]; }
  WAIT_SECONDS=$ROUND_SECONDS wait_for "ann's race reached no round result" has_round ann
  wait_for "bo's race reached no round result" has_round bo
  ann_round=$(round ann)
  bo_round=$(round bo)
  echo "lobbyplay: ann: $ann_round"
  echo "lobbyplay: bo:  $bo_round"
  [ "$ann_round" = "$bo_round" ] || fail "the machines saw different round results"
  [ "$(field "$ann_round" round)" = 1 ] || fail "the first round's line is not round 1"
else
  # The shared board: each machine sees pairs go.
  progress() { grep '^pairlock net progress: ' "$1/out" | tail -n 1 || true; }
  pairs_at_least() { local line; line=$(progress "$1"); [ -n "$line" ] && [ "$(field "$line" pairs)" -ge "$2" ]; }
  wait_for "ann saw no pairs go" pairs_at_least ann 3
  wait_for "bo saw no pairs go" pairs_at_least bo 3
fi

# Both asked to end at once, so neither sees the other leave first.
kill -TERM "$pid_ann" "$pid_bo" 2>/dev/null || true
wait "$pid_ann" || fail "Ann's instance ended with an error"
wait "$pid_bo" || fail "Bo's instance ended with an error"
for who in ann bo; do
  line=$(grep '^pairlock net result: ' "$who/out" || true)
  [ -n "$line" ] || fail "$who printed no result"
  echo "lobbyplay: $who: $line"
  [ "$(field "$line" pairs)" -gt 0 ] || fail "$who saw no pair removed"
  # The round's winner is the seat whose board was cleared.
  winner=$(field "$ann_round" winner)
  if [ -n "$ann_round" ] && [ "$(field "$line" seat)" = "$winner" ]; then
    [ "$(field "$line" "tiles left")" = 0 ] || fail "$who won the round with tiles left"
  fi
done
echo "lobbyplay: the lobby road passed"
