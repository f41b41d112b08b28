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
exec "${BUILD_DIR:-$root/build}/Quillmere.app/Contents/MacOS/Quillmere" "$@"
