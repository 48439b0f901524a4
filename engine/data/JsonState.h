#pragma once
// JSON state copy of a component (or any object with registered fields).
//
// ToJson writes every registered field, base-class fields first: numbers, strings, enums by
// number, vectors/quaternions/colours/rects as arrays, records as objects, lists and arrays as
// arrays, and references as {"instanceId": N} (Handle::ToId, so 0 is none). "{}" for a class
// without fields. Unregistered members are run-time state and are not part of the copy.
//
// FromJsonOverwrite writes back the fields present in the text and leaves the others alone.
// References resolve through the handle table, so they survive within the process only; an
// id whose object is gone reads as none. On a malformed text or a value of the wrong type it
// returns false with a message in *error; fields already written stay written.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class ClassInfo;

std::string ToJson(const Object* component);
bool FromJsonOverwrite(const std::string& json, Object* component, std::string* error = nullptr);

// The same for a record held by value (instance points at the struct).
std::string RecordToJson(const ClassInfo& recordClass, const void* instance);
bool RecordFromJsonOverwrite(const std::string& json, const ClassInfo& recordClass, void* instance,
                             std::string* error = nullptr);

}  // namespace engine
