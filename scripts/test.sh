#!/usr/bin/env bash
# Builds the program (compiler warnings are errors) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
FIXEDASSET_WERROR="${FIXEDASSET_WERROR:-ON}" scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
