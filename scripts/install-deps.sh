#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the content pipeline need; with --measure
# also the tools of the window measurements (Xvfb, xdotool, xwd, valgrind, and sgt-puzzles' mines as
# the peer that perf-first-picture.sh compares with).
# Safe to run again: packages already present are skipped.
# Usage: scripts/install-deps.sh [--measure]
set -euo pipefail
packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev rapidjson-dev libcurl4-openssl-dev libzip-dev
  zipcmp zipmerge ziptool  # libzip-dev's CMake config refers to these tools
  libfmt-dev libcli11-dev libcpp-httplib-dev
  nginx wrk  # the static-host test and the content server benchmark
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core
  sqlite3  # the screenshot scripts store a language preference
  locales vorbis-tools  # tests: a German locale for number parsing, oggenc for Ogg clips
  libvorbis-dev  # the content check decodes every sound to measure it
  sox fluidsynth fluid-soundfont-gm python3  # content: scripts/make-sounds.sh renders the effects and music
  clang libclang-rt-dev  # scripts/fuzz.sh: the fuzz targets build with clang and libFuzzer
  librsvg2-bin  # content: rsvg-convert draws the games catalogue's pictures and the application icon
  help2man dpkg-dev file  # packaging: manual pages from --help, dpkg-shlibdeps for the dependencies
  desktop-file-utils appstream-util lintian man-db  # packaging test: the desktop entry, metadata, package and manual page checks
)
case "${1:-}" in
  "") ;;
  --measure) packages+=(xvfb xdotool x11-apps libx11-dev valgrind sgt-puzzles) ;;
  *) echo "usage: $0 [--measure]" >&2; exit 2 ;;
esac
# The content pipeline runs on Node.js; machines that have none get Debian's.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The tests check that number parsing ignores a German process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
