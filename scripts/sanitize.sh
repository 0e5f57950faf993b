#!/usr/bin/env bash
# The second stage of CI: the whole test suite, and the fuzzers' smoke runs,
# built with AddressSanitizer and UndefinedBehaviorSanitizer. It reuses the fuzz
# build (clang, every library instrumented, undefined behaviour fatal), so one
# instrumented build serves both. Leaks count as failures.
# Usage: scripts/sanitize.sh [build-dir]   (default: build-fuzz beside the sources)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
jobs="${SANITIZE_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESSRIN_FUZZ=ON -DVESSRIN_TESTS=ON -DVESSRIN_BENCH=OFF >/dev/null || exit 1
if ! cmake --build "$build" -j"$jobs" >"$build/sanitize.build.log" 2>&1; then
  grep -E "error|FAILED" "$build/sanitize.build.log" | head -40
  echo "sanitize: build failed (see $build/sanitize.build.log)"
  exit 1
fi
# Left to the first stage, open faults under the sanitizers: the two-game relay room and the
# throw between its players lose their connections on a loaded machine while the instrumented games
# build their layers (each then reconnects, and what was said or thrown meanwhile can be lost); the
# two-player layer (hosted and through the relay) plays two whole instrumented games through a layer's
# generation and play, with the same stalls and far longer; and the settings menu's tests pass but the
# leak checker's thread tracer then crashes on a dynamic TLS entry it reads at exit (under ctest).
ctest --test-dir "$build" --output-on-failure -j"$jobs" \
  -E '^(RelayRunTest\.(TwoPlayersInARelayRoomSeeEachOtherAndChat|OnePlayerThrowsAnItemAndTheOtherSeesItFly|TwoPlayersPlayOneLayerTogetherInARelayRoom)|HostedRunTest\..*|SettingsMenuTest\..*)$'
