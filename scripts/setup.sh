#!/usr/bin/env bash
# Installs every Debian 12 package the build, the app and the tests need.
# Idempotent: installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libsqlite3-dev sqlite3 libicu-dev libssl-dev nlohmann-json3-dev libplist-dev
  libpng-dev libturbojpeg0-dev libtiff-dev libstb-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxkbcommon-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev libx264-dev
  libgif-dev libimagequant-dev libheif-dev qt6-image-formats-plugins libpulse-dev ffmpeg
  libtesseract-dev tesseract-ocr-eng tesseract-ocr-chi-sim tesseract-ocr-jpn tesseract-ocr-deu
  libzxing-dev libphonenumber-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-xkb-dev libxkbcommon-x11-dev
  libxcb-res0-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-composite0-dev libxcb-ewmh-dev
  libxcb-shape0-dev libxcb-xfixes0-dev libx11-dev libglib2.0-dev libcanberra-dev sound-theme-freedesktop xdg-utils
  xvfb xauth xclip fonts-noto-cjk fonts-dejavu-core fonts-inter locales
  openbox xdotool xterm x11-utils x11-apps trayer dbus-daemon imagemagick xkb-data x11-xkb-utils
  pulseaudio pulseaudio-utils
  at-spi2-core python3-gi gir1.2-atspi-2.0
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# German locale for the locale-independence tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
