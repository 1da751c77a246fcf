#!/usr/bin/env bash
# Runs every test: installs what is missing, builds in Release and runs CTest
# under a virtual display (the editor tests open real windows).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh

build=${VELMORA_BUILD_DIR:-build}
jobs=${VELMORA_JOBS:-$(nproc)}

# -noreset: by default the server resets whenever its last client leaves, and
# a test process connecting in that moment is refused or cut off (a SIGPIPE
# before its first line); the tests start and end side by side all the time.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900
