#!/usr/bin/env bash
# Configures and builds into build/ (Release). Shared by run.sh and test.sh.
# FIXEDASSET_WERROR=ON|OFF in the environment turns warnings into errors or back; unset, the
# build folder keeps what it was configured with.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/setup.sh"
generator=()
command -v ninja >/dev/null 2>&1 && [ ! -f build/Makefile ] && generator=(-G Ninja)
werror=()
[ -n "${FIXEDASSET_WERROR:-}" ] && werror=(-DFIXEDASSET_WERROR="$FIXEDASSET_WERROR")
cmake -S . -B build "${generator[@]}" "${werror[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)"
