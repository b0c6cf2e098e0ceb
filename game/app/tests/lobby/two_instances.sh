#!/bin/bash
# Two real instances of the game and the relay under a virtual X server, driven as two players
# would: Ann goes from the title's Play with Others through the player information and the server
# list to the match room and creates a Duvizevozir race; Bo joins it; they chat both ways, the host's
# options reach the guest, both launch, and the launched race plays itself for 30 s on each machine
# (J8_AUTOPLAY), each printing its result line. Screenshots of every screen land in $OUT.
#   two_instances.sh <build/release/bin> [display] [port] [out]
# Needs Xvfb, xdotool, xwd and ImageMagick. Not part of ctest: its steps wait on the screen.
set -u
BIN=$(cd "$1" && pwd); DISP=${2:-:88}; PORT=${3:-27731}; OUT=${4:-$(mktemp -d)}
export DISPLAY=$DISP
WORK=$(mktemp -d); mkdir -p "$OUT"
Xvfb "$DISP" -screen 0 1024x800x24 >/dev/null 2>&1 & XVFB=$!
sleep 1
for d in A B; do mkdir -p "$WORK/$d"; printf 'RelayAddress=127.0.0.1\nRelayPort=%s\n' "$PORT" > "$WORK/$d/dp.ini"; done
"$BIN/pairlock-relay" "$WORK/A/dp.ini" > "$WORK/relay.log" 2>&1 & RELAY=$!
shot() { xwd -root | convert xwd:- "png:$OUT/$1.png"; }
start() { (cd "$WORK/$1" && J8_HOME="$WORK/$1" J8_AUTOPLAY=30 exec "$BIN/pairlock" > "$WORK/$1.log" 2>&1) & }
to_match_room() {
  xdotool mousemove 512 230 sleep 0.3 click 1 sleep 0.5 mousemove 512 506 sleep 0.8 click 1; sleep 2
  shot "player_info_$1"
  xdotool mousemove 700 318 click 1 sleep 0.3 type --delay 60 "$1"; sleep 0.5
  xdotool mousemove 441 580 click 1; sleep 4; shot "server_list_$1"
  xdotool mousemove 300 286 click 1; sleep 1.5
  xdotool mousemove 441 586 click 1; sleep 3
}
start A; sleep 16; to_match_room Ann
xdotool mousemove 400 592 click 1; sleep 1.5
xdotool mousemove 567 328 click 1 sleep 0.3 type --delay 60 "Evening race"
for i in 1 2 3 4 5 6; do xdotool mousemove 560 430 sleep 0.3 mousemove 585 368 sleep 0.3 mousemove 590 368 sleep 0.3 click 1 sleep 0.6; done
shot create_game; xdotool mousemove 422 526 click 1; sleep 3
start B; sleep 18; to_match_room Bo; shot match_room
xdotool mousemove 300 268 click 1; sleep 1.5; xdotool mousemove 282 592 click 1; sleep 4
A=""; B=""
for w in $(xdotool search --name Pairlock 2>/dev/null); do
  c=$(readlink /proc/$(xdotool getwindowpid $w)/cwd); [ "$c" = "$WORK/A" ] && A=$w; [ "$c" = "$WORK/B" ] && B=$w
done
xdotool mousemove 560 517 click 1 sleep 0.3 type --delay 40 "hello from Bo"; xdotool key Return; sleep 2.5
xdotool windowmove $A 0 0; xdotool windowraise $A; xdotool windowfocus $A; sleep 1
xdotool mousemove 528 490 click 1 sleep 0.3 type --delay 40 "Ann here, launching"; xdotool key Return; sleep 2.5
shot game_room_host
xdotool windowraise $B; xdotool windowfocus $B; sleep 1; shot game_room_guest
xdotool mousemove 742 592 click 1; sleep 1.5
xdotool windowraise $A; xdotool windowfocus $A; sleep 0.5; xdotool mousemove 710 565 click 1
sleep 20; shot race_host; xdotool windowraise $B; sleep 1; shot race_guest
sleep 30
grep -a 'pairlock net result' "$WORK/A.log" "$WORK/B.log"; status=$?
kill $RELAY $XVFB 2>/dev/null
echo "screenshots in $OUT"
exit $status
