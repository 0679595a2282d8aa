#!/usr/bin/env bash
# Runs a command and stalls it on a cycle, the way a busy machine stalls a process: in every
# PERIOD ms the command (with every process it starts) is stopped for STOP ms, then continued.
# A test that leans on timing (a fixed wait, a timer that must fire first) fails under it.
#   scripts/stall.sh [STOP_MS [PERIOD_MS]] -- command [args...]     (defaults: 150 in 350)
# Exits with the command's exit status.
set -uo pipefail
stop_ms=150 period_ms=350
if [ "${1:-}" != "--" ] && [ $# -gt 0 ]; then stop_ms=$1; shift; fi
if [ "${1:-}" != "--" ] && [ $# -gt 0 ]; then period_ms=$1; shift; fi
[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ] || [ "$stop_ms" -ge "$period_ms" ]; then
  echo "usage: $0 [STOP_MS [PERIOD_MS]] -- command [args...]   (STOP_MS < PERIOD_MS)" >&2
  exit 2
fi

seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
stopped=$(seconds "$stop_ms")
running=$(seconds $((period_ms - stop_ms)))

# The command gets a process group of its own, so that a signal reaches its children as well.
set -m
"$@" &
child=$!
set +m
# Never leave the command stopped or orphaned when this script is interrupted.
trap 'kill -CONT -- -$child 2>/dev/null' EXIT
trap 'kill -TERM -- -$child 2>/dev/null; exit 143' TERM INT HUP

while kill -0 "$child" 2>/dev/null; do
  sleep "$running"
  kill -STOP -- -"$child" 2>/dev/null || break
  sleep "$stopped"
  kill -CONT -- -"$child" 2>/dev/null || break
done
wait "$child"
