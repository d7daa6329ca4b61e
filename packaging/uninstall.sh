#!/usr/bin/env bash
# Removes what `make install` installed: exactly the files named in CMake's install
# manifest, then the game's own folders (lib/vorthane, share/vorthane, share/doc/vorthane)
# where they are left empty. Shared folders (bin, the icon theme, applications) and every
# file the manifest does not name stay, so nothing of the player's is touched. The manifest
# names the files without DESTDIR; an install made with one is removed with the same one.
# Usage: [DESTDIR=...] packaging/uninstall.sh BUILD/install_manifest.txt
set -euo pipefail
manifest=${1:?usage: uninstall.sh MANIFEST}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest is missing: nothing was installed from this build" >&2
  exit 1
fi
folders=()
destdir=${DESTDIR:-}
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  file=$destdir$file
  if [ -f "$file" ] || [ -L "$file" ]; then
    echo "Removing $file"
    rm -f -- "$file"
  fi
  folder=${file%/*}
  [ "${folder##*/}" = vorthane ] && folders+=("$folder")
done <"$manifest"
[ ${#folders[@]} -eq 0 ] && exit 0
printf '%s\n' "${folders[@]}" | sort -u | while IFS= read -r folder; do
  rmdir --ignore-fail-on-non-empty -- "$folder" 2>/dev/null || true
done
