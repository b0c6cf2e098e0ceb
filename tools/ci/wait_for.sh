# wait_for <reason> <command...>: waits until the command holds, checking ten times a second, for
# at most WAIT_SECONDS; otherwise calls the sourcing script's fail with the reason.
wait_for() {
  local reason=$1
  shift
  for _ in $(seq $((WAIT_SECONDS * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$reason (not within ${WAIT_SECONDS} s)"
}
