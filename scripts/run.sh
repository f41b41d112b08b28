#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillmere. Without a display it
# runs headless on the simulated desktop. Arguments go to Quillmere
# (for example --self-test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM="offscreen:configfile=$root/resources/offscreen-screens.json"
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/quillmere-runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi
exec "${BUILD_DIR:-$root/build}/Quillmere.app/Contents/MacOS/Quillmere" "$@"
