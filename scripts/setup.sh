#!/usr/bin/env bash
# Installs the Debian packages the game needs; quiet and quick when all are present.
# --tests adds those of the tests and benchmarks (GoogleTest, Google Benchmark, Xvfb);
# --web the WebAssembly tools (emscripten, Debian's source entries, Chromium, playwright-core);
# --sanitizers and --fuzz what CI's sanitizer build and fuzz targets need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

web=0
extra=()
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    --tests) extra+=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth mesa-utils clang-format git) ;;
    --sanitizers) extra+=(libasan8 libubsan1) ;;
    --fuzz) extra+=(clang libclang-rt-14-dev) ;;
    *) echo "setup: unknown option '$arg' (use --tests, --web, --sanitizers, --fuzz)" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libbullet-dev librecast-dev
  libsdl2-dev libepoxy-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
)
PACKAGES+=("${extra[@]}")
if [ "$web" -eq 1 ]; then
  # dpkg-dev runs `apt-get source`; tcl makes SQLite's single-file source; brotli and gzip measure sizes.
  PACKAGES+=(emscripten dpkg-dev tcl chromium python3 brotli gzip curl ca-certificates)
  # Node may come from elsewhere than Debian; only ask for Debian's when the commands are absent.
  command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
fi
need_root() {
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "setup: $1 and no sudo to do it; run this script as root" >&2
    exit 1
  fi
}

# sudo resets the environment; a variable given on its command line passes through.
apt_get() {
  if [ -n "$SUDO" ]; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get "$@"
  else
    DEBIAN_FRONTEND=noninteractive apt-get "$@"
  fi
}

updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    echo "setup: reading the package lists (apt-get update)" >&2
    apt_get update -qq
    updated=1
  fi
}

# apt's status lines ("dlstatus:N:PERCENT:text", "pmstatus:PACKAGE:PERCENT:text") become one
# progress line for every tenth of the download and of the install.
progress() {
  awk -F: '
    $1 == "dlstatus" || $1 == "pmstatus" {
      phase = $1 == "dlstatus" ? "downloading" : "installing"
      step = int($3 / 10) * 10
      if (phase != last || step > shown) {
        printf("setup: %s %d%%\n", phase, step) > "/dev/stderr"
        fflush("/dev/stderr")
        last = phase
        shown = step
      }
    }'
}

# `apt-get source` needs a deb-src entry; add one beside the system's own entries, once.
if [ "$web" -eq 1 ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_root "Debian's source entries (deb-src) are missing"
  . /etc/os-release
  list=/etc/apt/sources.list.d/blockbow-deb-src.sources
  echo "setup: adding Debian's source entries (deb-src) for ${VERSION_CODENAME} in $list" >&2
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" "$VERSION_CODENAME" | $SUDO tee "$list" >/dev/null
  apt_update
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  need_root "missing packages (${missing[*]})"
  echo "setup: ${#missing[@]} packages are missing: ${missing[*]}" >&2
  apt_update
  # What the install will fetch, their dependencies included: one line per file, its size third.
  read -r count bytes < <(apt_get install -y -qq --no-install-recommends --print-uris "${missing[@]}" |
    awk '/^'"'"'/ { n++; b += $3 } END { printf "%d %d\n", n, b }')
  echo "setup: installing them with their dependencies: $count packages," \
    "$(( (bytes + 524288) / 1048576 )) MB to download" >&2
  errors="$(mktemp)"
  if ! apt_get install -y -qq --no-install-recommends -o APT::Status-Fd=1 "${missing[@]}" \
    2>"$errors" | progress; then
    cat "$errors" >&2
    rm -f "$errors"
    echo "setup: apt-get install failed" >&2
    exit 1
  fi
  rm -f "$errors"
  echo "setup: done" >&2
fi

# The browser driver stays inside the project, never in the system's node folders.
if [ "$web" -eq 1 ] && [ ! -f "$root/tools/web/node_modules/playwright-core/package.json" ]; then
  echo "setup: installing playwright-core into tools/web/node_modules" >&2
  (cd "$root/tools/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
