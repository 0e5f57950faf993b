#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for about ten seconds
# (the fuzz_*_smoke ctest tests). Exits non-zero when a target fails to build
# or a run finds a crash.
# Usage: scripts/fuzz-smoke.sh [build-dir]   (default: build-fuzz beside the sources)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESSRIN_FUZZ=ON -DVESSRIN_TESTS=OFF -DVESSRIN_BENCH=OFF >/dev/null || exit 1
status=0
built=()
for src in "$root"/fuzz/*.cpp; do
  [ -e "$src" ] || continue
  n="$(basename "$src" .cpp)"
  if cmake --build "$build" -j"${FUZZ_JOBS:-6}" --target "fuzz_$n" >"$build/fuzz_$n.build.log" 2>&1; then
    built+=("fuzz_${n}_smoke")
  else
    echo "fuzz_$n: build failed (see $build/fuzz_$n.build.log)"
    status=1
  fi
done
if [ ${#built[@]} -gt 0 ]; then
  regex="^($(IFS='|'; echo "${built[*]}"))\$"
  ctest --test-dir "$build/fuzz" --output-on-failure -R "$regex" || status=1
fi
exit $status
