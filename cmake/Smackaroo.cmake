# Shared build helpers: warnings, sanitizers and the whole-archive link that keeps
# static class registrations (member tables) from being dropped by the linker.

# Our own targets only: third-party code (system headers, the wasm builds of the libraries) is
# compiled with its own flags. With SMK_WERROR every warning fails the build (CI turns it on).
function(smk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(SMK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Floating-point expressions are computed as written, one rounding per operation, on every
# processor. GCC otherwise fuses a*b+c into one fused multiply-add wherever the target has one
# (arm64 always does, x86-64's baseline does not), which changes last bits of positions and
# rotations between the two: generated levels would differ from the committed ones and a seeded
# run would not play the same.
add_compile_options(-ffp-contract=off)

if(SMK_FUZZ)
  # Coverage for the fuzzer everywhere; each harness links libFuzzer's main itself.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SMK_SANITIZE)
  add_compile_definitions(SMK_SANITIZE_BUILD)
  # Line tables are enough for the reports and keep the build a fraction of the full debug size.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Static libraries are linked whole; interface targets (engine, game) already say so.
function(smk_link_whole target scope dep)
  get_target_property(type ${dep} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} ${scope} ${dep})
  else()
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endif()
endfunction()

# smk_library(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
# Dependencies are linked whole so each class's registration block is kept.
function(smk_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PUBLIC_LIBS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "// ${name} has no sources yet\n")
    set(srcs "${stub}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  smk_warnings(${name})
  foreach(dep ${ARG_DEPS})
    smk_link_whole(${name} PUBLIC ${dep})
  endforeach()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# smk_test(NAME DIR DEPS...): one GoogleTest executable of every .cpp below DIR.
function(smk_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  smk_warnings(${name})
  # Through an interface target, so CMake orders the libraries by their dependencies. Listed
  # directly, the executable's own order is kept and a library listed before one that uses it
  # is repeated after it, whole, which defines every symbol twice.
  add_library(${name}_deps INTERFACE)
  foreach(dep ${ARG_DEPS})
    smk_link_whole(${name}_deps INTERFACE ${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${name}_deps)
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE SMK_ASSETS_DIR="${SMK_ASSETS_DIR}"
                                              SMK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              SMK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SMK_ASSETS_DIR=${SMK_ASSETS_DIR}")
endfunction()
