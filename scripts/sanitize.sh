#!/usr/bin/env bash
# Builds everything with clang++ under AddressSanitizer and UndefinedBehaviorSanitizer (Debug,
# into build-asan/) and runs the tests there. Any sanitizer report fails the run.
# Arguments go to ctest, e.g. `scripts/sanitize.sh -R tst_db` runs one test; JOBS=n in the
# environment limits the parallel compile and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${JOBS:-$(nproc)}"

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
generator=()
command -v ninja >/dev/null 2>&1 && [ ! -f build-asan/Makefile ] && generator=(-G Ninja)
cmake -S . -B build-asan "${generator[@]}" "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DFIXEDASSET_SANITIZE=address,undefined -DFIXEDASSET_WERROR=ON >/dev/null
cmake --build build-asan --parallel "$jobs"

# halt_on_error and a non-zero exit code on every report, also in programs the tests start.
export ASAN_OPTIONS="halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir build-asan --output-on-failure --timeout 900 -j "$jobs" "$@" || status=$?

# A report from a program whose exit code a test does not check still fails the run.
log=build-asan/Testing/Temporary/LastTest.log
if grep -nE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log"; then
  echo "sanitizer reports found in $log" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
