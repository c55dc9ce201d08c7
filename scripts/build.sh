#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $BLOCKBOW_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${BLOCKBOW_BUILD_DIR:-$root/build}"
type="${BLOCKBOW_BUILD_TYPE:-RelWithDebInfo}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${BLOCKBOW_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" --parallel "${BLOCKBOW_JOBS:-$(nproc)}" "$@"
