#!/usr/bin/env bash
# Sets up, builds and starts the game; arguments go to blockbow (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" --target blockbow >/dev/null
exec "${BLOCKBOW_BUILD_DIR:-$root/build}/blockbow" "$@"
