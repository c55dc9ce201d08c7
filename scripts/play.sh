#!/usr/bin/env bash
# Sets up, builds and starts the game; arguments go to blockbow (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# A window needs a display: say so before minutes of installing and building, not after.
windowless=0
for arg in "$@"; do
  case "$arg" in
    --headless | --offscreen | --help | -h | --version) windowless=1 ;;
  esac
done
if [ "$windowless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display to open the game's window on (DISPLAY is not set): start it from a" \
    "desktop session, or add --headless (no window) or --offscreen (pictures, no display)" >&2
  exit 2
fi

"$root/scripts/setup.sh"
BLOCKBOW_BUILD_PROGRESS=1 "$root/scripts/build.sh" --target blockbow
exec "${BLOCKBOW_BUILD_DIR:-$root/build}/blockbow" "$@"
