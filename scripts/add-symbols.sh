#!/usr/bin/env bash
# Vendors Tabler Icons (MIT) into resources/symbols: the outline picture of
# each name given, and its filled one where the set has it. Only the icons
# the app shows are kept in the tree; the table in
# platform/desktop/SymbolImages.cpp maps the app's symbol names onto them.
#   scripts/add-symbols.sh check circle-check alert-triangle
set -euo pipefail
version=3.57.0
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/tabler-icons-$version
if [ ! -d "$cache/package/icons" ]; then
  mkdir -p "$cache"
  (cd "$cache" && npm pack --silent "@tabler/icons@$version" >/dev/null 2>&1 && tar xzf "tabler-icons-$version.tgz")
fi
icons=$cache/package/icons
mkdir -p "$root/resources/symbols/outline" "$root/resources/symbols/filled"
cp "$cache/package/LICENSE" "$root/resources/symbols/LICENSE"
for name in "$@"; do
  if [ ! -f "$icons/outline/$name.svg" ]; then
    echo "no outline icon named $name" >&2
    exit 1
  fi
  cp "$icons/outline/$name.svg" "$root/resources/symbols/outline/"
  [ -f "$icons/filled/$name.svg" ] && cp "$icons/filled/$name.svg" "$root/resources/symbols/filled/"
done
