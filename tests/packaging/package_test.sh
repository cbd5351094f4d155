#!/usr/bin/env bash
# Builds the game's Debian package from a finished build tree, checks it the way a distribution
# would (lintian, the desktop entry and metadata validators, the manual page against --help),
# unpacks it into a temporary root and plays the installed game there headless, and checks the
# `cmake --install` layout too.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
set -euo pipefail
build="$1" source="$2" version="$3" app_id="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb lintian desktop-file-validate appstream-util man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

echo "== package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/packages/quorvel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/packages")"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for dep in fonts-noto-core libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libzip4 libcurl4 libc6; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "the package does not depend on $dep"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"

echo "== lintian"
# lintian exits non-zero on an error tag, and when it cannot check the package at all.
lintian --tag-display-limit 0 --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }
cat "$work/lintian.log"

echo "== unpacked files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/games/quorvel"
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
manpage="$root/usr/share/man/man6/quorvel.6.gz"
for f in "$game" "$desktop" "$metainfo" "$manpage" "$root/usr/share/quorvel/assets/Levels/levels.json" \
         "$root/usr/share/doc/quorvel/copyright" "$root/usr/share/doc/quorvel/changelog.gz" \
         "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [ -e "$f" ] || fail "the package lacks ${f#"$root"}"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "${png#"$root"} is not a $size x $size PNG"
done

echo "== desktop entry and metadata"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon $app_id"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$root/usr/games/$exec_name" ] || fail "the desktop entry runs $exec_name, which the package does not install"
# The strict check: everything validate-relax asks, and the style rules on top.
appstream-util validate --nonet "$metainfo" || fail "metadata invalid"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metadata id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "metadata launches no $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metadata release is not $version"
shots="$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's#.*/\([^/<]*\)</image>#\1#')"
[ -n "$shots" ] || fail "metadata has no screenshots"
for shot in $shots; do
  [ -f "$source/docs/screenshots/$shot" ] || fail "metadata screenshot $shot is not in docs/screenshots"
done

echo "== manual page against --help"
"$game" --help >"$work/help.txt"
MANWIDTH=200 man -l "$manpage" 2>/dev/null >"$work/man.txt" || fail "the manual page does not render"
# Each section once: a line of the page's sources that help2man takes for a section heading
# would split one into two.
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES ENVIRONMENT; do
  [ "$(grep -c "^$section\$" "$work/man.txt")" = 1 ] || fail "the manual page does not have one $section section"
done
grep -q '^ *quorvel --check-content \[--assets DIR\]$' "$work/man.txt" || fail "the manual page's synopsis lost a line"
options="$(grep -o -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u)"
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
  grep -qE -- "^ *(-[a-zA-Z],)?$option( |\$)" "$work/man.txt" || fail "the manual page has no entry for $option"
done

echo "== the installed game"
head -1 <("$game" --version) | grep -qx "quorvel $version" || fail "--version does not start with quorvel $version"
"$game" --version >"$work/version.txt"
for library in SDL2 SDL2_image SDL2_ttf SDL2_mixer SQLite curl libzip; do
  grep -qE "^$library [0-9]+\.[0-9]+\.[0-9]+$" "$work/version.txt" || fail "--version names no $library version"
done
mkdir -p "$work/run"
(cd "$work/run" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$game" --headless --data-dir "$work/run/data" --seed 1 --script "$source/tests/packaging/installed_game.qs") ||
  fail "the installed game did not play its script"
file "$work/run/installed.png" | grep -q 'PNG image data, 1080 x 1920' || fail "the installed game took no screenshot"
"$game" --check-content || fail "--check-content of the installed game (found without --assets) reports faults"
"$game" --check-content --assets "$root/usr/share/quorvel/assets" || fail "--check-content of the installed assets reports faults"

maker_deb="$work/packages/quorvel-maker_${version}_$(dpkg --print-architecture).deb"
if [ -f "$maker_deb" ]; then
  echo "== the maker's tools"
  lintian --tag-display-limit 0 --fail-on error "$maker_deb" || fail "lintian reports errors in quorvel-maker"
  maker="$work/maker"
  dpkg-deb -x "$maker_deb" "$maker"
  unit="$(find "$maker" -name quorvel-server.service)"
  [ -n "$unit" ] || fail "quorvel-maker has no quorvel-server.service"
  for line in User=quorvel-server ReadOnlyPaths=/srv/quorvel/site Restart=on-failure ProtectSystem=strict NoNewPrivileges=yes; do
    grep -qx "$line" "$unit" || fail "the server's unit lacks $line"
  done
  grep -q '^u quorvel-server ' "$(find "$maker" -name quorvel-server.conf -path '*sysusers.d*')" ||
    fail "no sysusers entry for the server's account"
  # Checked against the unpacked program, which is not installed on this machine.
  sed "s#^ExecStart=/usr/bin/#ExecStart=$maker/usr/bin/#" "$unit" >"$work/quorvel-server.service"
  if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify --man=no "$work/quorvel-server.service" || fail "systemd-analyze rejects the server's unit"
  fi
  # The unit's options must be ones the server takes.
  for option in $(sed -n 's/^ExecStart=//p' "$unit" | grep -o -- '--[a-z][a-z-]*'); do
    "$maker/usr/bin/quorvel-server" --help | grep -q -- "$option" || fail "the server's unit passes $option, which quorvel-server --help does not list"
  done
  for tool in quorvel-publish quorvel-server; do
    [ -x "$maker/usr/bin/$tool" ] || fail "quorvel-maker lacks $tool"
    page="$maker/usr/share/man/man1/$tool.1.gz"
    MANWIDTH=200 man -l "$page" >"$work/$tool.man" 2>/dev/null || fail "no manual page for $tool"
    for option in $("$maker/usr/bin/$tool" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
      grep -q -- "$option" "$work/$tool.man" || fail "the manual page of $tool does not describe $option"
    done
  done
fi

echo "== cmake --install"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" --component game >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
[ -x "$prefix/bin/quorvel" ] || fail "cmake --install put no bin/quorvel"
[ -f "$prefix/share/applications/$app_id.desktop" ] || fail "cmake --install put no desktop entry"
"$prefix/bin/quorvel" --check-content || fail "bin/quorvel does not find share/quorvel/assets"
echo "package checks passed"
