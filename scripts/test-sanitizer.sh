#!/usr/bin/env bash
# Runs every test in a sanitizer build: installs what is missing, builds in
# Release with the sanitizer into a folder of its own ($VELMORA_BUILD_DIR,
# default build-<sanitizer>, e.g. build-address-undefined) and runs CTest
# under a virtual display. Any sanitizer report (an address error, a leak,
# undefined behaviour, a data race) fails the test that made it. Further
# arguments go to CMake when it configures, e.g. -DVELMORA_VALIDATORS_DIR=...
#   scripts/test-sanitizer.sh address|undefined|thread|address,undefined [CMAKE_ARG...]
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizer=${1:-}
shift || true
case "$sanitizer" in
    address | undefined | thread | address,undefined) ;;
    *)
        echo "usage: $0 address|undefined|thread|address,undefined [CMAKE_ARG...]" >&2
        exit 2
        ;;
esac

scripts/install-deps.sh

build=${VELMORA_BUILD_DIR:-build-${sanitizer//,/-}}
jobs=${VELMORA_JOBS:-$(nproc)}

# The benchmarks measure nothing useful with a sanitizer; they are left out.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_SANITIZER="$sanitizer" -DVELMORA_BUILD_BENCHMARKS=OFF "$@"
cmake --build "$build" --parallel "$jobs"

# The first report ends the process with a failure, even one that would
# otherwise end well (the thread sanitizer alone would only change the exit
# code at exit). The leak check stays on.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"

# -noreset: by default the server resets whenever its last client leaves, and
# a test process connecting in that moment is refused or cut off (a SIGPIPE
# before its first line); the tests start and end side by side all the time.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900
