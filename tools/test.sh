#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test through CTest (window tests under Xvfb).
#   tools/test.sh             the normal build (build/)
#   tools/test.sh --sanitize  an address and undefined-behaviour sanitizer build (build-asan/);
#                             tools/sanitizers/ holds the suppressions (third-party frames only)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build
if [ "${1:-}" = "--sanitize" ]; then
  BUILD_DIR=build-asan
  SMK_CMAKE_ARGS="-DSMK_SANITIZE=ON" bash tools/setup.sh "$BUILD_DIR"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
else
  bash tools/setup.sh "$BUILD_DIR"
fi
cd "$BUILD_DIR"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
fi
exec ctest --output-on-failure -j "$(nproc)"
