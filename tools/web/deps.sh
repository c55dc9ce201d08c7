#!/usr/bin/env bash
# Fetches and builds the WebAssembly libraries into $BLOCKBOW_WEB_DEPS (default build-web-deps/):
# SDL2, Bullet and SQLite from Debian's source packages at the desktop build's versions, Recast/Detour
# from a checked archive; GLM, nlohmann-json and stb headers staged from the system. Prints the
# prefix (lib/, include/). A second run with the same versions only prints it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="${BLOCKBOW_WEB_DEPS:-$root/build-web-deps}"
jobs="${BLOCKBOW_JOBS:-$(nproc)}"
recast_tarball="${BLOCKBOW_RECAST_TARBALL:-$root/../shared/deps/recastnavigation-1.5.1-e75adf8.tar.gz}"
recast_commit=e75adf86f91eb3082220085e42dda62679f9a3ea
recast_sha256=7e1f7aea35423a942be7e3c7544e73f1adadb1bc526b7635312871704be55600
# Upstream's archive of the commit is packed differently: its C++ sources must hash to this.
recast_sources_sha256=b8309a00facf9c7e7f46840323598285e9c18486fb045a60267bbaa0f0576cd6

say() { echo "web-deps: $*" >&2; }
fail() { echo "web-deps: $*" >&2; exit 1; }

# The desktop build's versions: the installed -dev packages' source versions.
src_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || fail "$1 is not installed (run scripts/setup.sh)"
}
sdl_v="$(src_version libsdl2-dev)"
bullet_v="$(src_version libbullet-dev)"
sqlite_v="$(src_version libsqlite3-dev)"
key="sdl2=$sdl_v bullet=$bullet_v sqlite3=$sqlite_v recast=$recast_commit"
key="$key emcc=$(emcc --version | head -1) recipe=$(sha256sum "$root/tools/web/deps/CMakeLists.txt" | cut -c1-16)"
prefix="$deps/prefix"
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$key" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$deps/src" "$deps/build" "$prefix" "$deps/stamp"
mkdir -p "$deps/src" "$prefix/include"

# apt-get checks every file it fetches against the signed source index.
say "fetching Debian sources: libsdl2 $sdl_v, bullet $bullet_v, sqlite3 $sqlite_v"
(cd "$deps/src" && apt-get source -qq "libsdl2=$sdl_v" "bullet=$bullet_v" "sqlite3=$sqlite_v" >/dev/null 2>"$deps/src/apt.log") ||
  fail "apt-get source failed (see $deps/src/apt.log; scripts/setup.sh --web adds the deb-src entry)"
sdl_src="$(ls -d "$deps"/src/libsdl2-*/)"
bullet_src="$(ls -d "$deps"/src/bullet-*/)"
sqlite_src="$(ls -d "$deps"/src/sqlite3-*/)"

recast_src="$deps/src/recastnavigation"
mkdir -p "$recast_src"
if [ -f "$recast_tarball" ]; then
  echo "$recast_sha256  $recast_tarball" | sha256sum -c --quiet - ||
    fail "$recast_tarball: sha256 differs from $recast_sha256"
  tar xzf "$recast_tarball" -C "$recast_src" --strip-components=1
else
  say "$recast_tarball not found: fetching upstream's archive of commit $recast_commit"
  curl -fsSL "https://github.com/recastnavigation/recastnavigation/archive/$recast_commit.tar.gz" |
    tar xz -C "$recast_src" --strip-components=1 ||
    fail "could not fetch Recast/Detour: set BLOCKBOW_RECAST_TARBALL to recastnavigation-1.5.1-e75adf8.tar.gz"
fi
got="$(cd "$recast_src" && find Recast Detour DetourCrowd -type f \( -name '*.cpp' -o -name '*.h' \) |
  LC_ALL=C sort | xargs sha256sum | sha256sum | cut -d' ' -f1)"
[ "$got" = "$recast_sources_sha256" ] || fail "Recast/Detour sources do not match commit $recast_commit"

# Debian's SQLite source has no single-file build; its own makefile writes one (needs tclsh).
say "making sqlite3.c"
mkdir -p "$deps/src/sqlite-amalgamation"
make -s -C "$deps/src/sqlite-amalgamation" -f "$sqlite_src/Makefile.linux-gcc" TOP="${sqlite_src%/}" \
  -j"$jobs" sqlite3.c >"$deps/src/sqlite-amalgamation/make.log" 2>&1 ||
  fail "making sqlite3.c failed (see $deps/src/sqlite-amalgamation/make.log)"

say "compiling SDL2, Bullet, Recast/Detour and SQLite to WebAssembly"
emcmake cmake -S "$root/tools/web/deps" -B "$deps/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_SOURCE="$sdl_src" -DBULLET_SOURCE="$bullet_src" \
  -DRECAST_SOURCE="$recast_src" -DSQLITE_AMALGAMATION="$deps/src/sqlite-amalgamation" >"$deps/configure.log" 2>&1 ||
  fail "configure failed (see $deps/configure.log)"
cmake --build "$deps/build" --parallel "$jobs" >"$deps/build.log" 2>&1 || fail "build failed (see $deps/build.log)"
cmake --install "$deps/build" >/dev/null

# Header-only libraries come from the system, staged alone so no other host header is seen.
for h in glm nlohmann stb; do
  [ -d "/usr/include/$h" ] || fail "/usr/include/$h is missing (run scripts/setup.sh)"
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
echo "$key" >"$deps/stamp"
echo "$prefix"
