# Sourced by the scripts that run instances of the program against the relay on 127.0.0.1.
# Needs wait_for (wait_for.sh) and the sourcing script's fail.

# enter_work <bin folder> <work folder>: bin becomes the absolute bin folder; the work folder is
# emptied and entered.
enter_work() {
  bin=$(cd "$1" && pwd)
  rm -rf "$2"
  mkdir -p "$2"
  cd "$2"
}

# start_relay: the relay on a free port (its pid in relay_pid), the port read back from its first
# line; dp.ini points at it.
start_relay() {
  printf '[Relay]\nRelayAddress=127.0.0.1\nRelayPort=0\n' > relay.ini
  "$bin/pairlock-relay" relay.ini > relay.out 2> relay.err &
  relay_pid=$!
  wait_for "the relay did not start" relay_port
  printf '[Relay]\nRelayAddress=127.0.0.1\nRelayPort=%s\n' "$port" > dp.ini
}
relay_port() {
  port=$(sed -n 's/^pairlock-relay: serving 127\.0\.0\.1 port \([0-9]*\)$/\1/p' relay.out)
  [ -n "$port" ]
}
