#!/usr/bin/env bash
# Runs every test: installs what is missing, builds in Release and runs CTest
# under a virtual display (the editor tests open real windows).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh

build=${VELMORA_BUILD_DIR:-build}
jobs=${VELMORA_JOBS:-$(nproc)}

xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900
