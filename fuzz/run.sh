#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DVORTHANE_FUZZ=ON) and runs each for a time.
# Usage: fuzz/run.sh [SECONDS] [TARGET...]   (FUZZ_BUILD: build folder, default build-fuzz;
# FUZZ_JOBS: parallel build jobs). Each target grows a working corpus in FUZZ_BUILD/corpus/
# from the committed seeds in fuzz/corpus/; a crash is kept as FUZZ_BUILD/artifacts/TARGET-*.
# Without clang++ it says so and exits 0, so CI on a machine without clang still passes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

compiler=""
for candidate in clang++-14 clang++; do
  if command -v "$candidate" >/dev/null 2>&1; then
    compiler=$(command -v "$candidate")
    break
  fi
done
if [ -z "$compiler" ]; then
  echo "fuzz: clang++ not found; skipping the fuzz targets (apt-get install clang-14 to run them)"
  exit 0
fi

cmake -S . -B "$build" -DVORTHANE_FUZZ=ON -DVORTHANE_TESTS=OFF -DVORTHANE_SDL=OFF \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
  done
fi

# The game syncs every roster write; a game folder in memory keeps that from setting the pace.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The targets change the current directory, so every path given to libFuzzer is absolute.
mkdir -p "$build/artifacts" "$build/logs"
failed=0
for name in "${targets[@]}"; do
  corpus="$root/$build/corpus/$name"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -n "fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
  log="$root/$build/logs/$name.log"
  status=0
  "$root/$build/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$root/$build/artifacts/$name-" "$corpus" >"$log" 2>&1 || status=$?
  summary=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  if [ $status -ne 0 ]; then
    echo "fuzz_$name: FAILED (status $status), log $log"
    grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5 || true
    failed=1
  else
    echo "fuzz_$name: ${summary:-no runs}"
  fi
done
exit $failed
