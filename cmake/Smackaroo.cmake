# Shared build helpers: warnings, sanitizers, the libraries and the registration of member
# tables. The engine's modules register their classes as the program starts and are linked
# whole, so the linker keeps them. A game folder (and sdk) registers its classes from one
# function, Register<Folder>Types() in <folder>/RegisterTypes.cpp, and is linked as an ordinary
# library: a program takes only the folders it uses, and smk_register_types calls their
# functions as it starts.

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

# The engine's static libraries are linked whole (their classes and loaders register
# themselves); a library that registers its types from a function is linked as it is.
function(smk_link_whole target scope dep)
  get_target_property(type ${dep} TYPE)
  set(fn)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(fn ${dep} SMK_TYPES_FUNCTION)
  endif()
  if(type STREQUAL "INTERFACE_LIBRARY" OR fn)
    target_link_libraries(${target} ${scope} ${dep})
  else()
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endif()
endfunction()

# smk_library(NAME DIRS ... [DEPS ...] [TYPES FUNCTION]): a static library of every .cpp below
# DIRS. Without TYPES its classes register themselves and its DEPS are linked whole (the
# engine). With TYPES, FUNCTION (declared in <this folder>/RegisterTypes.h) registers them and
# DEPS are ordinary dependencies.
function(smk_library name)
  cmake_parse_arguments(ARG "" "TYPES" "DIRS;DEPS;PUBLIC_LIBS;EXCLUDE" ${ARGN})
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
  if(ARG_TYPES)
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES SMK_TYPES_FUNCTION "${ARG_TYPES}"
                                             SMK_TYPES_HEADER "${folder}/RegisterTypes.h")
    set_property(GLOBAL APPEND PROPERTY SMK_TYPES_LIBS ${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    target_compile_definitions(${name} PRIVATE SMK_SELF_REGISTER)
    foreach(dep ${ARG_DEPS})
      smk_link_whole(${name} PUBLIC ${dep})
    endforeach()
  endif()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# The libraries TARGET links, directly or through others (targets only).
function(smk_linked_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(type ${lib} TYPE)
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${lib} LINK_LIBRARIES)
      if(deps)
        list(APPEND todo ${deps})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# smk_register_types(TARGET LIBS...): the program TARGET calls, as it starts, the register
# function of every folder that LIBS bring in, lowest layer first (the order in which the
# folders' libraries are defined).
function(smk_register_types target)
  smk_linked_closure(linked ${ARGN})
  get_property(ordered GLOBAL PROPERTY SMK_TYPES_LIBS)
  set(includes "")
  set(calls "")
  foreach(lib ${ordered})
    if(lib IN_LIST linked)
      get_target_property(fn ${lib} SMK_TYPES_FUNCTION)
      get_target_property(header ${lib} SMK_TYPES_HEADER)
      string(APPEND includes "#include \"${header}\"\n")
      string(APPEND calls "  ${fn}();\n")
    endif()
  endforeach()
  if(NOT calls)
    return()
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_register_types.cpp")
  file(CONFIGURE OUTPUT "${out}" @ONLY CONTENT
"// Made by smk_register_types: the member tables of the folders ${target} links, registered
// as the program starts (before main), as the folders' own functions do it.
${includes}
namespace {
[[maybe_unused]] const bool kTypesRegistered = [] {
${calls}  return true;
}();
}  // namespace
")
  target_sources(${target} PRIVATE "${out}")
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
  # A test's own classes register themselves; those of the folders it links, through their functions.
  target_compile_definitions(${name} PRIVATE SMK_SELF_REGISTER)
  smk_register_types(${name} ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE SMK_ASSETS_DIR="${SMK_ASSETS_DIR}"
                                              SMK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              SMK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SMK_ASSETS_DIR=${SMK_ASSETS_DIR}")
endfunction()
