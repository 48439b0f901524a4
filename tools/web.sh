#!/usr/bin/env bash
# The browser build: WebAssembly through Debian's emscripten, WebGL 2, played by touch.
#
#   bash tools/web.sh          installs what is missing, builds into build-web/ and serves it on
#                              127.0.0.1 (the address is printed; Ctrl-C stops the server)
#   bash tools/web.sh build    the same without serving
#   bash tools/web.sh serve    serves what is built
#   bash tools/web.sh test     builds, then runs the browser tests in headless chromium
#                              (names to run only some: taps fingers autoplay drawn background arrows reload replay)
#   bash tools/web.sh shots    builds, then takes the pictures and figures into build-web/shots
#
# Bullet, SDL2 and SQLite are built from Debian's own source packages, at the versions the
# desktop build links, fetched with apt-get source through a private source list made from the
# machine's apt sources (the system's own apt configuration is left as it is). Settings:
#   SMK_WEB_DIR   the output folder (default build-web)
#   SMK_WEB_PORT  the port to serve on (default 8034; 0 picks a free one)
#   CHROMIUM      the browser the tests drive (default: chromium on PATH)
#   SMK_WERROR    ON makes a warning in our own code an error (tools/test.sh sets it under CI)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
OUT="${SMK_WEB_DIR:-build-web}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
DEPS="$OUT/deps"
WORK="$OUT/work"
JOBS="${SMK_WEB_JOBS:-4}"
CMD="${1:-all}"

# Debian's emscripten runs its JavaScript parts with the system node and its node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The versions the desktop build links (Debian 12): the source version of the machine's own -dev package.
source_version() { dpkg-query -W -f='${source:Version}\n' "$1:$(dpkg --print-architecture)" 2>/dev/null | head -1; }
read_versions() {
  BULLET_VERSION="$(source_version libbullet-dev)"
  SDL2_VERSION="$(source_version libsdl2-dev)"
  SQLITE_VERSION="$(source_version libsqlite3-dev)"
}
read_versions

log() { echo "web: $*" >&2; }

install_packages() {
  local wanted=(emscripten chromium dpkg-dev tcl xz-utils
    libbullet-dev libsdl2-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libcli11-dev)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # node and npm may come from elsewhere than Debian (the machine's own Node.js): only asked for when absent.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
    read_versions
  fi
}

# apt-get with a private source list holding a deb-src line for each of the machine's sources.
apt_src() {
  local etc="$DEPS/apt/etc" lists="$DEPS/apt/lists"
  mkdir -p "$etc" "$lists/partial"
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$etc" -o Dir::State::Lists="$lists" \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root "$@"
}

fetch_sources() {
  local stamp="$DEPS/src/.fetched-$BULLET_VERSION-$SDL2_VERSION-$SQLITE_VERSION"
  [ -f "$stamp" ] && return
  mkdir -p "$DEPS/apt/etc" "$DEPS/src"
  : > "$DEPS/apt/etc/src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >> "$DEPS/apt/etc/src.sources" && echo >> "$DEPS/apt/etc/src.sources"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$DEPS/apt/etc/src.list" || true
  fi
  log "fetching the source packages bullet $BULLET_VERSION, libsdl2 $SDL2_VERSION, sqlite3 $SQLITE_VERSION"
  apt_src update -qq
  (cd "$DEPS/src" && rm -rf ./*/ && apt_src source -qq "bullet=$BULLET_VERSION" "libsdl2=$SDL2_VERSION" "sqlite3=$SQLITE_VERSION")
  touch "$stamp"
}

# Static libraries for wasm32 in $DEPS/prefix.
build_deps() {
  local prefix="$DEPS/prefix"
  mkdir -p "$prefix/include" "$prefix/lib"
  local cflags="-O2 -mtail-call"
  if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
    local sq
    sq="$(ls -d "$DEPS"/src/sqlite3-*/ | head -1)"
    log "building SQLite from $sq"
    mkdir -p "$WORK/sqlite"
    (cd "$WORK/sqlite" && "$sq/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
    # Debian's own options, less what a single-threaded page without loadable code needs.
    emcc $cflags -fno-strict-aliasing -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_JSON1 \
      -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 \
      -DSQLITE_DEFAULT_LOCKING_MODE=1 \
      -c "$WORK/sqlite/sqlite3.c" -o "$WORK/sqlite/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$WORK/sqlite/sqlite3.o"
    cp "$WORK/sqlite/sqlite3.h" "$WORK/sqlite/sqlite3ext.h" "$prefix/include/"
  fi
  if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
    local bt
    bt="$(ls -d "$DEPS"/src/bullet-*/ | head -1)"
    log "building Bullet from $bt"
    emcmake cmake -S "$bt" -B "$WORK/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
      -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
      -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
      >/dev/null
    cmake --build "$WORK/bullet" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics >/dev/null
    for l in LinearMath BulletCollision BulletDynamics; do
      find "$WORK/bullet" -name "lib$l.a" -exec cp {} "$prefix/lib/" \;
    done
    mkdir -p "$prefix/include/bullet"
    (cd "$bt/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  fi
  if [ ! -f "$prefix/lib/libSDL2.a" ]; then
    local sd
    sd="$(ls -d "$DEPS"/src/libsdl2-*/ | head -1)"
    log "building SDL2 from $sd"
    emcmake cmake -S "$sd" -B "$WORK/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
      -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
    cmake --build "$WORK/sdl2" -j "$JOBS" >/dev/null
    cmake --install "$WORK/sdl2" >/dev/null
  fi
  # Header-only libraries come from Debian's own -dev packages, each folder on its own so
  # that no other system header is seen by the wasm compiler.
  mkdir -p "$prefix/include"
  for h in nlohmann stb CLI; do
    [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
  done
}

build_game() {
  log "building the game"
  emcmake cmake -S "$ROOT" -B "$WORK/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSMK_WEB_DEPS="$DEPS/prefix" -DSMK_WEB_OUT="$OUT" -DSMK_BENCH=OFF -DSMK_WERROR="${SMK_WERROR:-OFF}" >/dev/null
  cmake --build "$WORK/game" -j "$JOBS" --target smackaroo_web
}

serve() {
  node "$ROOT/tools/web/serve.mjs" "$OUT" "${SMK_WEB_PORT:-8034}"
}

# The desktop program, for the replay comparison (configured as the project's own builds are).
desktop_program() {
  local bin="${DESKTOP_BIN:-$ROOT/build/app/smackaroo}"
  if [ ! -x "$bin" ]; then
    log "building the desktop program for the replay comparison"
    [ -f "$ROOT/build/build.ninja" ] || cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ROOT/build" -j "$JOBS" --target smackaroo >/dev/null
  fi
  DESKTOP_BIN="$bin"
  export DESKTOP_BIN
}

run_tests() {
  (cd "$ROOT/tools/web" && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; })
  desktop_program
  node "$ROOT/tools/web/test.mjs" "$OUT" "$@"
}

# Pictures at a phone's size and the load and frame-time figures, into $OUT/shots.
run_shots() {
  (cd "$ROOT/tools/web" && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; })
  node "$ROOT/tools/web/shots.mjs" "$OUT" "$OUT/shots"
}

case "$CMD" in
  all) install_packages; fetch_sources; build_deps; build_game; serve ;;
  build) install_packages; fetch_sources; build_deps; build_game ;;
  serve) serve ;;
  test) shift; install_packages; fetch_sources; build_deps; build_game; run_tests "$@" ;;
  shots) install_packages; fetch_sources; build_deps; build_game; run_shots ;;
  *) echo "usage: tools/web.sh [build|serve|test [NAME...]|shots]" >&2; exit 2 ;;
esac
