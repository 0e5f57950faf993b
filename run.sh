#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Extra arguments go to
# the game (for example: ./run.sh --headless --frames 120 --screenshot out.png).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vessrin -j"$(nproc)"
exec ./build/vessrin "$@"
