#pragma once
// The level baker: turns an authored level, in which characters stand as full copies of their
// character template with edits, into a level template in which each character is a
// CharacterSpawn marker carrying the records that rebuild it through the character pool.
#include <string>
#include <vector>

#include "characters/CharacterSpawn.h"
#include "engine/core/SceneObject.h"

namespace smk::tools {

// Marks a character in an authored level: the template it was copied from.
class AuthoredCharacter : public engine::Behaviour {
  SMK_CLASS(AuthoredCharacter, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> source;
};

struct BakeReport {
  int markers = 0;
  int records = 0;
  std::vector<std::string> warnings;
};

// Bakes every authored character under `level` in place (the hierarchy should be inactive).
// Objects that only hold the state of added or restored components are kept under an
// inactive "~Baked" child of the level.
BakeReport BakeLevel(engine::SceneObject* level);

// Object-by-object, field-by-field comparison of an authored level with a built one (markers
// stand for the characters they spawned; "~Baked" holders are skipped). Returns the
// differences, empty when the two agree.
std::vector<std::string> CompareLevels(engine::SceneObject* authored, engine::SceneObject* built);

}  // namespace smk::tools
