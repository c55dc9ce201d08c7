#!/usr/bin/env bash
# Sets up (with the test packages), builds and runs the whole test suite; arguments go to ctest.
# Without a display the tests that open a window run on a virtual one (Xvfb) of their own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --tests
build="${BLOCKBOW_BUILD_DIR:-$root/build}"
# A build folder first made by play.sh, before GoogleTest and Benchmark were there, looks again.
missing() {
  grep -q "^BLOCKBOW_$1:BOOL=ON" "$build/CMakeCache.txt" && ! grep -q "$2" "$build/build.ninja"
}
if [ -f "$build/build.ninja" ] && { missing TESTS blockbow_tests || missing BENCH blockbow_bench; }; then
  cmake -S "$root" -B "$build" >/dev/null
fi
"$root/scripts/build.sh"
cd "$build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb picks a free display number itself and writes it to fd 3, so two suites at once (CI runs
  # the sanitizer suite beside this one) never take the same one.
  number="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$number" 2>/dev/null &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$number"' EXIT
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  if [ ! -s "$number" ]; then
    echo "test: the virtual display (Xvfb) did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$number")"
fi
# Leak reports from system libraries the game does not own are set aside (sanitizer builds only).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
ctest --output-on-failure --no-tests=error --parallel "${BLOCKBOW_JOBS:-$(nproc)}" --timeout 600 "$@"
