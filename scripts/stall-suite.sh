#!/usr/bin/env bash
# Runs every test registered with CTest under scripts/stall.sh, ROUNDS times in a row each (a test
# passes only when all its rounds pass), JOBS tests at a time.
#   scripts/stall-suite.sh [ROUNDS [JOBS]] [-- STOP_MS PERIOD_MS]     (defaults: 3 rounds, 4 jobs)
# Logs go to build/stall-logs/; exits non-zero when a test failed a round.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd) rounds=3 jobs=4
if [ $# -gt 0 ] && [ "$1" != "--" ]; then rounds=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then jobs=$1; shift; fi
[ "${1:-}" = "--" ] && shift
stall_times="$*"  # passed on to stall.sh; empty for its defaults
logs=$root/build/stall-logs
rm -rf "$logs" && mkdir -p "$logs"

# One line per test: name, working directory, environment, command (tab separated).
ctest --test-dir build --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    print("\t".join([test["name"], props.get("WORKING_DIRECTORY", "."), " ".join(props.get("ENVIRONMENT", [])),
                     " ".join(test["command"])]))
' >"$logs/tests.tsv"

run_one() {
  local name=$1 dir=$2 environment=$3 command=$4 round
  for round in $(seq "$rounds"); do
    # shellcheck disable=SC2086 # the environment, times and command are word lists
    if ! (cd "$dir" && env $environment "$root/scripts/stall.sh" $stall_times -- $command) \
        >"$logs/$name.$round.log" 2>&1; then
      echo "FAIL $name (round $round: $logs/$name.$round.log)"
      return 1
    fi
  done
  echo "pass $name"
}
export -f run_one
export root rounds logs stall_times

tr '\t\n' '\0\0' <"$logs/tests.tsv" | xargs -0 -n 4 -P "$jobs" bash -c 'run_one "$@"' _ | tee "$logs/summary.txt" || true
total=$(wc -l <"$logs/tests.tsv")
passed=$(grep -c '^pass ' "$logs/summary.txt" || true)
echo "$passed of $total tests passed $rounds stalled rounds in a row"
[ "$passed" -eq "$total" ]
