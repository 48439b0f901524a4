#!/usr/bin/env bash
# The arm64 build (a phone's processor): installs what is missing (Debian's cross compiler, the
# arm64 development packages beside the native ones, qemu-user), cross-builds into build-arm64/
# with cmake/aarch64-linux-gnu.cmake and runs the whole test suite under qemu-user.
#   tools/arm64.sh            set up, build, test
#   tools/arm64.sh --build    set up and build only
# SMK_JOBS sets the build's parallel jobs (default 4), SMK_TEST_JOBS the tests' (default: SMK_JOBS).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-arm64
JOBS="${SMK_JOBS:-4}"
TEST_JOBS="${SMK_TEST_JOBS:-$JOBS}"

# Native tools and the headers-only libraries (architecture "all") come from setup.sh's list.
NATIVE=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libstb-dev libcli11-dev
  g++-aarch64-linux-gnu qemu-user xvfb xauth)
ARM64=(libc6-dev:arm64 libbullet-dev:arm64 libsdl2-dev:arm64 libepoxy-dev:arm64 libopenal-dev:arm64
  libsqlite3-dev:arm64 libspdlog-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libgl1-mesa-dri:arm64 libglx-mesa0:arm64 libegl-mesa0:arm64)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
APT=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -q --no-install-recommends)

missing=()
for p in "${NATIVE[@]}" "${ARM64[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "arm64: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
  fi
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  # The arm64 libraries must install beside the native ones: refuse a plan that removes any.
  plan="$("${APT[@]}" -s install "${missing[@]}")"
  if grep -q '^Remv' <<<"$plan"; then
    echo "arm64: installing would remove native packages; nothing installed:" >&2
    grep '^Remv' <<<"$plan" >&2
    exit 1
  fi
  "${APT[@]}" install "${missing[@]}"
fi

# The emulator must run a program that starts a thread: a loader that does not match the arm64
# C library (the cross toolchain's own copy beside a newer libc6:arm64) hangs in pthread_create.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf '#include <thread>\nint main() { std::thread t([] {}); t.join(); }\n' >"$probe/probe.cpp"
aarch64-linux-gnu-g++ -pthread -o "$probe/probe" "$probe/probe.cpp"
sysroot="$(sed -n 's/^set(SMK_ARM64_SYSROOT "\([^"]*\)".*/\1/p' cmake/aarch64-linux-gnu.cmake)"
if ! timeout 20 qemu-aarch64 -L "${sysroot:-/}" "$probe/probe"; then
  echo "arm64: qemu-aarch64 -L ${sysroot:-/} cannot run a threaded arm64 program" >&2
  exit 1
fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMK_BENCH=OFF "${launcher[@]}"
fi
cmake --build "$BUILD_DIR" -j "$JOBS"
[ "${1:-}" = "--build" ] && exit 0

# Window tests draw with Mesa's softpipe: llvmpipe's generated code crashes under qemu-user.
# A test that hangs fails at the time limit instead of stopping the run.
cd "$BUILD_DIR"
export GALLIUM_DRIVER=softpipe
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 3600 -j "$TEST_JOBS"
else
  ctest --output-on-failure --timeout 3600 -j "$TEST_JOBS"
fi
