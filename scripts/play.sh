#!/usr/bin/env bash
# Starts the game in the player's own game folder, which survives rebuilds and `make clean`:
# $VORTHANE_HOME, or ${XDG_DATA_HOME:-~/.local/share}/vorthane. The read-only data files
# are refreshed there from build/data; the roster, seed and saved game are never touched.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
game_dir=${VORTHANE_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/vorthane}
mkdir -p "$game_dir"
for f in "$build"/data/*; do
  name=$(basename "$f")
  case "$name" in
    CHAR.TXT|STAT.TXT|SEED.INF|SAVE.RUN) continue ;;
  esac
  cp -f "$f" "$game_dir/$name.new" && mv -f "$game_dir/$name.new" "$game_dir/$name"
done
cd "$game_dir"
echo "Game folder: $game_dir" >&2
if [ -x "$build/bin/START" ]; then
  exec "$build/bin/START" "$@"
fi
exec "$build/bin/PROGRAM" "$@"
