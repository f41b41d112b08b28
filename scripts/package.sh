#!/usr/bin/env bash
# Installs what is missing, builds the two programs and makes the Debian
# package ${BUILD_DIR:-build}/quillmere_<version>_<arch>.deb, which
# `apt install ./build/quillmere_*.deb` installs and `apt remove quillmere`
# removes. Extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target Quillmere quillmere-mcp quillmere_resources
cd "$build"
cpack -G DEB
ls "$build"/quillmere_*.deb
