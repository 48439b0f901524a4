#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test through CTest (window tests under Xvfb).
#   tools/test.sh             the normal build (build/); under CI (CI=true) it then also runs the
#                             sanitized suite, every fuzz harness for a few seconds and the
#                             browser build's tests (tools/web.sh test)
#   tools/test.sh --sanitize  an address and undefined-behaviour sanitizer build (build-asan/);
#                             tools/sanitizers/ holds the suppressions (third-party frames only)
# Under CI every one of these builds treats a warning in our own code as an error (SMK_WERROR=ON,
# passed on to tools/setup.sh, tools/fuzz.sh and tools/web.sh); set SMK_WERROR=ON to do the same.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${CI:-}" = "true" ]; then
  export SMK_WERROR="${SMK_WERROR:-ON}"
fi

run_ctest() {
  (
    cd "$1"
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
      xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
    else
      ctest --output-on-failure -j "$(nproc)"
    fi
  )
}

if [ "${1:-}" = "--sanitize" ]; then
  SMK_CMAKE_ARGS="-DSMK_SANITIZE=ON -DSMK_BENCH=OFF" bash tools/setup.sh build-asan
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  run_ctest build-asan
  exit 0
fi

bash tools/setup.sh build
run_ctest build
if [ "${CI:-}" = "true" ]; then
  echo "== sanitized suite"
  bash tools/test.sh --sanitize
  echo "== fuzz harnesses, 5 s each"
  bash tools/fuzz.sh 5
  echo "== browser build and its tests in headless chromium"
  bash tools/web.sh test
fi
