#!/usr/bin/env bash
# Builds the program and starts it from its program folder, build/app/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/app/fixedasset "$@"
