#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $BLOCKBOW_BUILD_DIR).
# BLOCKBOW_BUILD_PROGRESS=1 shows a line per tenth of the build instead of every step; the steps
# go to build.log in the build folder, and its end is shown if the build fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${BLOCKBOW_BUILD_DIR:-$root/build}"
type="${BLOCKBOW_BUILD_TYPE:-RelWithDebInfo}"
progress="${BLOCKBOW_BUILD_PROGRESS:-0}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  [ "$progress" = 1 ] && echo "build: configuring $build" >&2
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${BLOCKBOW_CMAKE_ARGS:-} >/dev/null
fi
jobs="${BLOCKBOW_JOBS:-$(nproc)}"
if [ "$progress" != 1 ]; then
  exec cmake --build "$build" --parallel "$jobs" "$@"
fi

log="$build/build.log"
# Ninja's steps start "[done/total]"; a line goes out when another tenth is done. CMake's own
# check of the source globs (and a re-run of CMake) come first with their own small total.
if ! cmake --build "$build" --parallel "$jobs" "$@" 2>&1 | awk -v out="$log" -v jobs="$jobs" '
  { print > out; fflush(out) }
  /^\[[0-9]+\/[0-9]+\] Re-(checking globbed directories|running CMake)/ { next }
  /^\[[0-9]+\/[0-9]+\]/ {
    split(substr($1, 2, length($1) - 2), step, "/")
    if (!started) {
      printf "build: compiling %d steps on %d cores (the first build takes minutes; later ones only redo what changed)\n", step[2], jobs > "/dev/stderr"
      started = 1
    }
    tenth = int(step[1] * 10 / step[2])
    if (tenth > shown) {
      printf "build: %d%% (%d of %d)\n", tenth * 10, step[1], step[2] > "/dev/stderr"
      fflush("/dev/stderr")
      shown = tenth
    }
  }'; then
  echo "build: failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
