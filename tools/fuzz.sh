#!/usr/bin/env bash
# Runs every fuzz harness (tests/fuzz) under libFuzzer for SECONDS each (default 60) and reports
# executions per second and in total. Inputs that crash a harness are copied into its corpus
# (tests/fuzz/corpus/<harness>/), which the test suite replays; the script then exits 1.
# Usage: tools/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
BUILD_DIR=build-fuzz
# clang with libFuzzer and its sanitizer runtimes, from Debian's packages.
missing=()
for p in clang libfuzzer-14-dev libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
# SMK_WERROR=ON (set by tools/test.sh under CI) makes a warning in our own code an error.
WERROR_ARG=()
[ -n "${SMK_WERROR:-}" ] && WERROR_ARG=("-DSMK_WERROR=$SMK_WERROR")
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMK_FUZZ=ON \
    -DSMK_BENCH=OFF "${WERROR_ARG[@]}" >/dev/null
elif [ ${#WERROR_ARG[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${WERROR_ARG[@]}" >/dev/null
fi
HARNESSES=("$@")
if [ ${#HARNESSES[@]} -eq 0 ]; then
  HARNESSES=($(sed -n 's/^set(SMK_FUZZ_HARNESSES \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt))
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${HARNESSES[@]}") >/dev/null
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
status=0
passed=0
failed=0
printf '%-18s %12s %14s %8s\n' harness "exec/s" executions crashes
for h in "${HARNESSES[@]}"; do
  work="$BUILD_DIR/corpus-work/$h" crashes="$BUILD_DIR/crashes/$h"
  mkdir -p "$work" "$crashes"
  log="$BUILD_DIR/fuzz_$h.log"
  set +e
  "$BUILD_DIR/tests/fuzz/fuzz_$h" "$work" "tests/fuzz/corpus/$h" -max_total_time="$SECONDS_EACH" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  found=$(find "$crashes" -type f | wc -l)
  printf '%-18s %12s %14s %8s\n' "$h" "${rate:-?}" "${execs:-?}" "$found"
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    failed=$((failed + 1))
    for f in "$crashes"/*; do [ -f "$f" ] && cp "$f" "tests/fuzz/corpus/$h/"; done
    echo "  $h: see $log; crashing inputs copied to tests/fuzz/corpus/$h/"
  else
    passed=$((passed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
