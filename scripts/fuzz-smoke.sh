#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for about ten seconds.
# Usage: scripts/fuzz-smoke.sh [build-dir]   (default: build-fuzz beside the sources)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESSRIN_FUZZ=ON -DVESSRIN_TESTS=OFF -DVESSRIN_BENCH=OFF >/dev/null
targets=$(cd "$root/fuzz" && ls *.cpp 2>/dev/null | sed 's/\.cpp$//; s/^/fuzz_/')
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
cmake --build "$build" -j"${FUZZ_JOBS:-6}" --target $targets
ctest --test-dir "$build/fuzz" --output-on-failure
