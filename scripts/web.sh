#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, WebGL 2) into build-web/ and serves it locally.
#   ./scripts/web.sh              build, then serve on http://127.0.0.1:8080/
#   ./scripts/web.sh --lan        serve on every address, for a phone on the same network
#   ./scripts/web.sh --port N     another port
#   ./scripts/web.sh --no-serve   build only
#   ./scripts/web.sh --test       build, then play it in headless Chromium (tools/web/webtest.mjs;
#                                 arguments after -- go to it, e.g. -- --fps --shots DIR)
#   ./scripts/web.sh --bench      build, then measure level 1 at 1280x720 in headless Chromium
#                                 beside the desktop build (BLOCKBOW_BUILD_DIR, default build/);
#                                 BLOCKBOW_BENCH_CORES=13,14 runs both on those cores only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${BLOCKBOW_WEB_DIR:-$root/build-web}"
objects="${BLOCKBOW_WEB_BUILD_DIR:-$root/build-web-obj}"
jobs="${BLOCKBOW_JOBS:-$(nproc)}"
bind=127.0.0.1
port=8080
serve=1
test=0
bench=0
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) bind=0.0.0.0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --no-serve) serve=0 ;;
    --test) test=1; serve=0 ;;
    --bench) bench=1; serve=0 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; break ;;
    *) echo "web: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" --web
# Debian's emscripten finds its JavaScript packages here.
export NODE_PATH=/usr/share/nodejs

start=$(date +%s)
prefix="$("$root/tools/web/deps.sh")"
if [ ! -f "$objects/CMakeCache.txt" ]; then
  mkdir -p "$objects"
  emcmake cmake -S "$root" -B "$objects" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBLOCKBOW_WEB_PREFIX="$prefix" ${BLOCKBOW_WEB_CMAKE_ARGS:-} >"$objects/configure.log" 2>&1 ||
    { cat "$objects/configure.log" >&2; rm -f "$objects/CMakeCache.txt"; exit 1; }
fi
cmake --build "$objects" --parallel "$jobs" --target blockbow
rm -rf "$site"
mkdir -p "$site"
cp "$objects"/index.html "$objects"/index.js "$objects"/index.wasm "$objects"/index.data "$site"/
echo "web: built $site in $(($(date +%s) - start)) s:" >&2
for f in index.html index.js index.wasm index.data; do
  printf '  %-11s %7d KB, %7d KB gzip, %7d KB brotli\n' "$f" $(($(stat -c %s "$site/$f") / 1024)) \
    $(($(gzip -9c "$site/$f" | wc -c) / 1024)) $(($(brotli -q 9 -c "$site/$f" | wc -c) / 1024)) >&2
done

if [ "$bench" -eq 1 ]; then
  desktop="${BLOCKBOW_BUILD_DIR:-$root/build}/blockbow"
  [ -x "$desktop" ] || { echo "web: no desktop build at $desktop (scripts/build.sh)" >&2; exit 2; }
  cores="${BLOCKBOW_BENCH_CORES:-0-$(($(nproc --all) - 1))}"
  echo "web: measuring on cores $cores; load: $(uptime | sed 's/.*load/load/')" >&2
  # SwiftShader sizes its thread pool by the machine's processors, not the ones the run may use.
  preload="$objects/cpus.so"
  cc -O2 -shared -fPIC -o "$preload" "$root/tools/web/cpus.c" -ldl
  export BLOCKBOW_BENCH_PRELOAD="$preload"
  # llvmpipe starts a thread a core unless told: as many as the run may use.
  LP_NUM_THREADS="$(taskset -c "$cores" nproc)" exec taskset -c "$cores" \
    node "$root/tools/web/webtest.mjs" "$site" --bench --desktop "$desktop" "$@"
fi
if [ "$test" -eq 1 ]; then
  exec node "$root/tools/web/webtest.mjs" "$site" "$@"
fi
if [ "$serve" -eq 1 ]; then
  echo "web: open http://127.0.0.1:$port/ (Ctrl+C stops the server)" >&2
  if [ "$bind" = 0.0.0.0 ]; then
    for ip in $(hostname -I 2>/dev/null); do echo "web: on a phone on this network: http://$ip:$port/" >&2; done
  fi
  exec python3 -m http.server "$port" --bind "$bind" --directory "$site"
fi
