#!/usr/bin/env bash
# Draws every shipped level in a window under Xvfb, uncapped, first on two cores (the CPU of a
# modest laptop or phone) and then on all of them. Build the benchmarks in Release first:
#   BLOCKBOW_BUILD_DIR=build-release BLOCKBOW_BUILD_TYPE=Release ./scripts/build.sh --target blockbow_bench
# Usage: bench/levels.sh [build dir] [extra benchmark flags]; BLOCKBOW_TWO_CORES picks the two
# cores (default 0,1), BLOCKBOW_ALL_CORES the set for the second run (default: every core),
# BLOCKBOW_LEVEL_FILTER the runs (default both: LevelWindowed/scale_1 and /auto_scale).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-release}"
shift || true
bench="$build/blockbow_bench"
if [ ! -x "$bench" ]; then
  echo "levels.sh: no $bench; build the blockbow_bench target first" >&2
  exit 2
fi
screen="-screen 0 1280x720x24"
two="${BLOCKBOW_TWO_CORES:-0,1}"
all="${BLOCKBOW_ALL_CORES:-0-$(($(nproc --all) - 1))}"
echo "== two cores ($two), LP_NUM_THREADS=2; load: $(uptime | sed 's/.*load/load/')"
taskset -c "$two" env LP_NUM_THREADS=2 xvfb-run -a -s "$screen" \
  "$bench" --benchmark_filter="${BLOCKBOW_LEVEL_FILTER:-LevelWindowed}" "$@"
echo "== all cores ($all); load: $(uptime | sed 's/.*load/load/')"
taskset -c "$all" env -u LP_NUM_THREADS xvfb-run -a -s "$screen" \
  "$bench" --benchmark_filter="${BLOCKBOW_LEVEL_FILTER:-LevelWindowed}" "$@"
