#!/usr/bin/env bash
# Checks the package `make deb` built: its listing against the files it must hold, its
# dependencies, an install into a private dpkg root (as root; no chroot or container needed)
# with a headless run of the installed command and a removal that leaves no file, and
# lintian, which must report no error. Usage: packaging/check_deb.sh DEB_BUILD_FOLDER
set -euo pipefail
build=${1:?usage: check_deb.sh DEB_BUILD_FOLDER}
debs=("$build"/vorthane_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "check_deb: expected one vorthane_*.deb in $build" >&2
  exit 1
fi
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
fail() {
  echo "check_deb: $*" >&2
  exit 1
}

# The files the package must hold, and no others.
{
  printf '%s\n' usr/games/vorthane usr/lib/games/vorthane/START usr/lib/games/vorthane/PROGRAM \
    usr/share/applications/org.vorthane.vorthane.desktop \
    usr/share/metainfo/org.vorthane.vorthane.metainfo.xml \
    usr/share/man/man6/vorthane.6.gz \
    usr/share/doc/vorthane/copyright usr/share/doc/vorthane/changelog.gz
  for size in 16 22 24 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/vorthane.png"
  done
  for file in "$build"/data/*; do
    echo "usr/share/games/vorthane/${file##*/}"
  done
} | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/listed"
if ! diff -u "$work/expected" "$work/listed"; then
  fail "the package's files differ from the expected ones (- expected, + in the package)"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsodium23 libpng16-16 libstdc++6; do
  grep -q "\\b$package\\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

if [ "$(id -u)" -eq 0 ]; then
  root="$work/root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    fail "dpkg could not install the package"
  }
  : >"$work/keys"
  VORTHANE_HOME="$work/home" "$root/usr/games/vorthane" --display headless --keys "$work/keys" \
    --dump "$work/screen" || fail "the installed vorthane did not run"
  grep -q VORTHANE "$work/screen.txt" || fail "the installed vorthane did not reach the title"
  dpkg --root="$root" --purge vorthane >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    fail "dpkg could not remove the package"
  }
  left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
  [ -z "$left" ] || fail "removing the package left files: $left"
  [ -f "$work/home/SEED.INF" ] || fail "removing the package touched the game folder"
  echo "check_deb: installed into a private dpkg root, ran to the title, removed cleanly"
else
  echo "check_deb: not root: the install and removal in a private dpkg root were skipped"
fi

echo "check_deb: lintian:"
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "check_deb: $deb, $(stat -c %s "$deb") bytes: files and dependencies as expected"
