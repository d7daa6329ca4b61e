#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing (as root), or says
# plainly which are missing otherwise. Usage: scripts/deps.sh [build|test|bench|deb|web]
set -euo pipefail

PACKAGES=(cmake make ninja-build g++ pkg-config libgtest-dev libsodium-dev zlib1g-dev libpng-dev libsdl2-dev libxtst-dev libxdamage-dev)
TEST_PACKAGES=(xvfb tmux strace)
BENCH_PACKAGES=(libbenchmark-dev)
# `make deb`: the package's checkers (dpkg-shlibdeps comes with dpkg-dev).
DEB_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream)
WEB_PACKAGES=(emscripten chromium)

wanted=("${PACKAGES[@]}")
case "${1:-build}" in
  test) wanted+=("${TEST_PACKAGES[@]}") ;;
  bench) wanted+=("${BENCH_PACKAGES[@]}") ;;
  deb) wanted+=("${DEB_PACKAGES[@]}") ;;
  web)
    wanted+=("${WEB_PACKAGES[@]}")
    # The page's test tools come through npm; a Node.js that brings its own npm is enough.
    command -v npm >/dev/null || wanted+=(npm)
    ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
