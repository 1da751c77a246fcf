#!/usr/bin/env bash
# Installs what is missing and builds in Release with Ninja into $VELMORA_BUILD_DIR
# (default build/). Extra arguments are passed to the build, e.g. --target NAME.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=${VELMORA_BUILD_DIR:-build}
jobs=${VELMORA_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs" "$@"
