#!/usr/bin/env bash
# The window benchmark: builds what it needs and runs PROGRAM in a window under Xvfb,
# measuring the first picture, idle CPU, peak memory and key to screen.
# Usage: bench/window_bench.sh [BUILD_DIR] [--seconds S] [--trials N] [--starts N] [--screenshot PNG]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$1
  shift
fi

command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is not installed (scripts/deps.sh test)" >&2; exit 1; }
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target window_bench window_poll_probe PROGRAM game_data -j"$(nproc)" >/dev/null

# A release build measures what a player runs; the figures go to standard output.
exec "$build/bin/window_bench" --bin "$build/bin" --data "$build/data" "$@"
