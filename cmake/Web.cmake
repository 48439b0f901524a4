# The browser build: the targets the desktop build finds on the system, made from the wasm
# builds of Bullet, SDL2 and SQLite that tools/web.sh puts in SMK_WEB_DEPS (Debian's own source
# packages), plus emscripten's OpenAL and WebGL 2. No emscripten port is used.
set(SMK_WEB_DEPS "" CACHE PATH "Prefix holding the wasm builds of Bullet, SDL2 and SQLite")
set(SMK_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page, script, wasm and packed assets go to")
if(NOT SMK_WEB_DEPS OR NOT EXISTS "${SMK_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "SMK_WEB_DEPS must name the prefix tools/web.sh builds the libraries into")
endif()

# The packed assets are mounted here in the page's file system.
set(SMK_ASSETS_DIR "/assets")

# Coroutines need tail calls (their symmetric transfer is a must-tail call). Other calls are not
# turned into tail calls: this compiler (clang 14) makes a tail call that passes a by-value struct
# through a copy in the caller's frame, which is gone when the callee reads it (an arrow's target
# lost its height that way). The game catches exceptions (emscripten's own catching, as this
# emscripten ships its libraries built for that).
add_compile_options(-mtail-call -fno-optimize-sibling-calls -fexceptions -mnontrapping-fptoint
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fexceptions)

# Whole archives, as the desktop linker takes them.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Header-only libraries: Debian's own, each folder linked in on its own under SMK_WEB_DEPS/include.
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${SMK_WEB_DEPS}/include")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SMK_WEB_DEPS}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${SMK_WEB_DEPS}/include")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${SMK_WEB_DEPS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${SMK_WEB_DEPS}/lib/libBulletDynamics.a"
                      "${SMK_WEB_DEPS}/lib/libBulletCollision.a" "${SMK_WEB_DEPS}/lib/libLinearMath.a")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${SMK_WEB_DEPS}/include" "${SMK_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${SMK_WEB_DEPS}/lib/libSDL2.a")

add_library(PkgConfig::EPOXY INTERFACE IMPORTED)  # WebGL 2 through emscripten's GLES 3 headers
target_include_directories(PkgConfig::EPOXY INTERFACE "${SMK_WEB_DEPS}/include")
target_link_options(PkgConfig::EPOXY INTERFACE "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)  # emscripten's OpenAL on Web Audio
target_link_options(PkgConfig::OPENAL INTERFACE "-lopenal")

# smk_web_page(TARGET): the program as <out>/smackaroo.js + .wasm, its assets packed into
# <out>/smackaroo.data (only what the game reads at run time), and the page.
function(smk_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SMK_WEB_OUT}" OUTPUT_NAME smackaroo)
  target_link_options(${target} PRIVATE
    "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=67108864" "-sTOTAL_STACK=8388608"
    "-sFORCE_FILESYSTEM=1" "-sINVOKE_RUN=0" "-sEXIT_RUNTIME=0" "-sENVIRONMENT=web"
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']")
  set(src "${CMAKE_SOURCE_DIR}")
  set(packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
  if(NOT EXISTS "${packager}")
    set(packager "/usr/share/emscripten/tools/file_packager.py")
  endif()
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${src}/assets/Resources/*" "${src}/assets/Scenes/*")
  add_custom_command(
    OUTPUT "${SMK_WEB_OUT}/smackaroo.data" "${SMK_WEB_OUT}/assets.js"
    COMMAND python3 "${packager}" "${SMK_WEB_OUT}/smackaroo.data"
            --preload "${src}/assets/Resources@/assets/Resources" "${src}/assets/Scenes@/assets/Scenes"
                      "${src}/assets/ProjectSettings.json@/assets/ProjectSettings.json"
            --exclude "${src}/assets/Resources/TestScenes" --exclude "*.LICENSE.txt"
            "--js-output=${SMK_WEB_OUT}/assets.js" --no-node > /dev/null
    DEPENDS ${packed} "${src}/assets/ProjectSettings.json"
    COMMENT "Packing the assets the game reads")
  add_custom_command(
    OUTPUT "${SMK_WEB_OUT}/index.html" "${SMK_WEB_OUT}/page.js" "${SMK_WEB_OUT}/DejaVuSans.LICENSE.txt"
    COMMAND ${CMAKE_COMMAND} -E copy "${src}/tools/web/index.html" "${src}/tools/web/page.js" "${SMK_WEB_OUT}/"
    COMMAND ${CMAKE_COMMAND} -E copy "${src}/assets/Resources/Fonts/DejaVuSans.LICENSE.txt" "${SMK_WEB_OUT}/"
    DEPENDS "${src}/tools/web/index.html" "${src}/tools/web/page.js" "${src}/assets/Resources/Fonts/DejaVuSans.LICENSE.txt")
  add_custom_target(smackaroo_web ALL
    DEPENDS ${target} "${SMK_WEB_OUT}/smackaroo.data" "${SMK_WEB_OUT}/index.html")
endfunction()
