#!/usr/bin/env bash
# Draws the demonstration pictures once per interface language and writes
# OUT/index.html showing each picture's name, pixel size and its languages
# side by side. Every run gets a throwaway home whose settings hold only the
# language, so the user's own settings neither show up nor get touched.
#
#   scripts/demo-pictures.sh OUT
#
# The program is taken from $BUILD_DIR (default: build/) and is not built here.
# The status is 0 when every run passed.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 OUT" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
app="$build/Quillmere.app/Contents/MacOS/Quillmere"
if [ ! -x "$app" ]; then
  echo "no program at $app: build it first (scripts/build.sh)" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
languages=(en zh-Hans ja de)

# ---------------------------------------------------------------------------
# The picture runs. Each section is "title|folder|function": the function
# fills OUT/<lang>/<folder> ("." is the language's own folder) and is called
# as `function FOLDER BASE`, BASE being a scratch folder in the throwaway
# home; its status counts as the run's. The index lists the PNG files lying
# directly in each section's folder, in name order. To add a run, write its
# function and add one `section` line below.
sections=()
section() { sections+=("$1|$2|$3"); }

draw_watermarks() {
  "$app" --self-test "$2" --watermark-shots "$1"
}

section "Watermarks" "." draw_watermarks
# ---------------------------------------------------------------------------

# A settings domain holding only the language, as the program reads it.
write_language() {
  local folder=$1 language=$2
  mkdir -p "$folder"
  cat >"$folder/app.quillmere.Quillmere.plist" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>app.language</key>
	<string>$language</string>
</dict>
</plist>
EOF
}

# Runs one section in one language inside a home of its own.
run_section() {
  local language=$1 folder=$2 function=$3
  local home status=0
  home=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-demo-XXXXXX")
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/state" "$home/runtime" "$home/base" "$folder"
  chmod 700 "$home/runtime"
  write_language "$home/config/quillmere" "$language"
  (
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
    export XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home"
    "$function" "$folder" "$home/base"
  ) | sed "s/^/[$language] /" || status=$?
  rm -rf "$home"
  return "$status"
}

# "W×H" from a PNG's header; "?" when it is no PNG.
png_size() {
  local bytes w1 w2 w3 w4 h1 h2 h3 h4
  bytes=$(od -An -tu1 -j16 -N8 "$1" 2>/dev/null | tr -s ' \n' ' ')
  read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$bytes" || true
  if [ -z "${h4:-}" ] || [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "?"
    return
  fi
  echo "$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))×$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
}

html() {
  local text=$1
  text=${text//&/&amp;}
  text=${text//</&lt;}
  text=${text//>/&gt;}
  text=${text//\"/&quot;}
  printf '%s' "$text"
}

write_index() {
  local index="$out/index.html" entry title folder function name language file path
  {
    cat <<'EOF'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Quillmere pictures</title>
<style>
body { font: 14px system-ui, sans-serif; margin: 24px; background: #f4f4f6; color: #1d1d1f; }
h2 { margin-top: 40px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #d0d0d6; padding: 8px; vertical-align: top; text-align: left; background: #fff; }
td img { display: block; max-width: 420px; max-height: 420px; background: repeating-conic-gradient(#ddd 0 25%, #fff 0 50%) 0 0 / 16px 16px; }
.size { color: #6e6e73; font-size: 12px; margin-top: 4px; }
.missing { color: #b00020; }
</style>
</head>
<body>
<h1>Quillmere pictures</h1>
EOF
    for entry in "${sections[@]}"; do
      IFS='|' read -r title folder function <<<"$entry"
      printf '<h2>%s</h2>\n<table>\n<tr><th>Picture</th>' "$(html "$title")"
      for language in "${languages[@]}"; do
        printf '<th>%s</th>' "$(html "$language")"
      done
      printf '</tr>\n'
      # Every name any language drew, so a picture missing in one shows as missing.
      while IFS= read -r name; do
        [ -n "$name" ] || continue
        printf '<tr><td>%s</td>' "$(html "$name")"
        for language in "${languages[@]}"; do
          path="$language/$folder/$name"
          path=${path//\/.\//\/}
          file="$out/$path"
          if [ -f "$file" ]; then
            printf '<td><a href="%s"><img src="%s" alt="%s" loading="lazy"></a><div class="size">%s</div></td>' \
              "$(html "$path")" "$(html "$path")" "$(html "$name ($language)")" "$(png_size "$file")"
          else
            printf '<td class="missing">missing</td>'
          fi
        done
        printf '</tr>\n'
      done < <(for language in "${languages[@]}"; do
                 find "$out/$language/$folder" -maxdepth 1 -type f -name '*.png' -printf '%f\n' 2>/dev/null || true
               done | LC_ALL=C sort -u)
      printf '</table>\n'
    done
    printf '</body>\n</html>\n'
  } >"$index.tmp"
  mv "$index.tmp" "$index"
}

failed=0
for language in "${languages[@]}"; do
  for entry in "${sections[@]}"; do
    IFS='|' read -r title folder function <<<"$entry"
    target="$out/$language/$folder"
    target=${target%/.}
    echo "== $title in $language → $target"
    if ! run_section "$language" "$target" "$function"; then
      echo "== $title in $language FAILED" >&2
      failed=1
    fi
  done
done
write_index
echo "index: $out/index.html"
exit "$failed"
