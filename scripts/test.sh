#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${BLOCKBOW_BUILD_DIR:-$root/build}"
cd "$build"
ctest --output-on-failure --parallel "${BLOCKBOW_JOBS:-$(nproc)}" --timeout 600 "$@"
