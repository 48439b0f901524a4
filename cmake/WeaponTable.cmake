# The weapon table (core/weapons.json) for the C++ side: read when the build is configured and
# written as a header into the build folder, <build>/generated/core/WeaponTable.h, so nothing
# generated is committed. core/PunchType.h makes the PunchType enum from it; the tools look
# weapons up in it. Editing the table configures the build again.
set(SMK_WEAPON_TABLE "${CMAKE_SOURCE_DIR}/core/weapons.json")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${SMK_WEAPON_TABLE}")
file(READ "${SMK_WEAPON_TABLE}" table)

# A JSON string as a C++ string literal (null: nullptr).
function(smk_weapon_literal out row key)
  string(JSON type TYPE "${row}" ${key})
  if(type STREQUAL "NULL")
    set(${out} "nullptr" PARENT_SCOPE)
    return()
  endif()
  string(JSON value GET "${row}" ${key})
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

string(JSON count LENGTH "${table}" weapons)
math(EXPR last "${count} - 1")
set(list_entries "")
set(names "")
set(rows "")
foreach(i RANGE ${last})
  string(JSON row GET "${table}" weapons ${i})
  string(JSON name GET "${row}" name)
  string(JSON value GET "${row}" value)
  if(NOT value EQUAL i)
    message(FATAL_ERROR "core/weapons.json: ${name} has value ${value} at place ${i}: the values are the places, 0, 1, 2, ...")
  endif()
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*$")
    message(FATAL_ERROR "core/weapons.json: \"${name}\" is not a PunchType member name")
  endif()
  string(JSON flies GET "${row}" flies)
  if(flies)
    set(flies true)
  else()
    set(flies false)
  endif()
  string(JSON sound_count LENGTH "${row}" sounds)
  if(sound_count GREATER 3)
    message(FATAL_ERROR "core/weapons.json: ${name} names more than 3 sounds (WeaponRow holds 3)")
  endif()
  set(sounds "")
  if(sound_count GREATER 0)
    math(EXPR sound_last "${sound_count} - 1")
    foreach(s RANGE ${sound_last})
      string(JSON sound GET "${row}" sounds ${s})
      string(APPEND sounds "\"${sound}\", ")
    endforeach()
  endif()
  foreach(key label help helpAfter controller controllerObject card reach)
    smk_weapon_literal(${key} "${row}" ${key})
  endforeach()
  string(APPEND list_entries " X(${name}, ${value})")
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "${name}")
  string(APPEND rows "    {\"${name}\", ${value}, ${label}, ${help}, ${helpAfter}, ${controller}, ${controllerObject}, ${card},\n"
                     "     {${sounds}nullptr}, ${reach}, ${flies}},\n")
endforeach()

set(header "${CMAKE_BINARY_DIR}/generated/core/WeaponTable.h")
set(content "// Written by cmake/WeaponTable.cmake from core/weapons.json when the build is configured.
// Edit the table, not this file.
#pragma once

// X(name, value) for every weapon, in PunchType order.
#define SMK_WEAPON_LIST(X)${list_entries}
// The PunchType member names, in order, and as one text.
#define SMK_WEAPON_NAMES ${names}
#define SMK_WEAPON_NAMES_TEXT \"${names}\"

namespace smk::weapon_table {

// One row of the weapon table (core/weapons.json says what each field is).
struct WeaponRow {
  const char* name;
  int value;
  const char* label;
  const char* help;
  const char* helpAfter;  // may be null
  const char* controller;
  const char* controllerObject;
  const char* card;
  const char* sounds[4];  // ends with a null
  const char* reach;
  bool flies;
};

inline constexpr WeaponRow kWeapons[] = {
${rows}};
inline constexpr int kWeaponCount = ${count};

}  // namespace smk::weapon_table
")
# Written only when it changes, so configuring again rebuilds nothing.
if(EXISTS "${header}")
  file(READ "${header}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL content)
  file(WRITE "${header}" "${content}")
endif()
include_directories("${CMAKE_BINARY_DIR}/generated")
