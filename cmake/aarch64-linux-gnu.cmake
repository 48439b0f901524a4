# Cross build for 64-bit ARM Linux (a phone's processor) with Debian's cross compiler; the
# arm64 libraries are Debian's multiarch packages (libsdl2-dev:arm64, ...), installed beside the
# native ones under /usr/lib/aarch64-linux-gnu. tools/arm64.sh installs them and uses this file.
#
# Programs and tests run through qemu-user. Its -L prefix must hold the dynamic loader that
# matches the C library the programs load: with libc6:arm64 installed that is the multiarch one
# under / (/lib/ld-linux-aarch64.so.1). The cross toolchain's own copy under
# /usr/aarch64-linux-gnu is an older build of the loader that would then load the newer
# multiarch libc.so.6 beside it. SMK_ARM64_SYSROOT points elsewhere for an unpacked sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

set(SMK_ARM64_SYSROOT "/" CACHE PATH "Where qemu-aarch64 finds the arm64 loader and libraries")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${SMK_ARM64_SYSROOT})

# Programs for this build run on the target; headers and libraries come from the arm64 paths.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
