#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS on a corpus seeded from the shipped
# files. Usage: fuzz/run.sh SECONDS [TARGET...]  (default: every target, at most 3 at a time)
# A crash leaves its input as build-fuzz/crashes/TARGET/crash-* and the script exits 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
build="${BLOCKBOW_FUZZ_DIR:-$root/build-fuzz}"
jobs="${BLOCKBOW_FUZZ_PARALLEL:-3}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(SceneFuzz BlockMapFuzz AnimFuzz InputScriptFuzz SettingsFuzz DateTimeFuzz)
fi

# BLOCKBOW_FUZZ_PREBUILT=1 runs the executables already in $build (a copy of a build folder).
if [ "${BLOCKBOW_FUZZ_PREBUILT:-0}" != 1 ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBLOCKBOW_FUZZ=ON \
      -DBLOCKBOW_TESTS=OFF -DBLOCKBOW_BENCH=OFF ${BLOCKBOW_CMAKE_ARGS:-} >/dev/null
  fi
  cmake --build "$build" --parallel "${BLOCKBOW_JOBS:-$(nproc)}" --target "${targets[@]}"
fi

# The shipped files each reader meets, plus the hand-written seeds in fuzz/seeds/.
seed() {
  local target="$1" dir="$2"
  mkdir -p "$dir"
  case "$target" in
    SceneFuzz) cp "$root"/assets/scenes/*.json "$root"/assets/prefabs/*.json "$dir"/ ;;
    BlockMapFuzz) cp "$root"/assets/maps/*.map "$dir"/ ;;
    AnimFuzz) find "$root/assets/anim" -name '*.json' -exec cp {} "$dir"/ \; ;;
    InputScriptFuzz) cp "$root"/docs/example.input "$dir"/ ;;
  esac
  if [ -d "$root/fuzz/seeds/$target" ]; then
    cp "$root/fuzz/seeds/$target"/* "$dir"/ 2>/dev/null || true
  fi
}

run() {
  local target="$1"
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target"
  seed "$target" "$corpus"
  mkdir -p "$crashes"
  local dict=()
  if [ -f "$root/fuzz/$target.dict" ]; then
    dict=(-dict="$root/fuzz/$target.dict")
  fi
  # One process per target; a crash ends it with the input saved under crashes/.
  local code=0
  "$build/$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=2048 -timeout="${BLOCKBOW_FUZZ_TIMEOUT:-30}" -print_final_stats=1 -artifact_prefix="$crashes/" \
    >"$build/$target.log" 2>&1 || code=$?
  local line
  line="$(grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" | tr '\n' ' ')"
  if [ $code -eq 0 ]; then
    echo "fuzz: $target ok ($line)"
  else
    echo "fuzz: $target FAILED (exit $code): see $build/$target.log and $crashes/" >&2
  fi
  return $code
}

failed=0
pids=()
names=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  names+=("$target")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit $failed
