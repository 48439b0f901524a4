/*
 * Registers the two rig types with their fields, and finds a bone's path by linear search, where
 * the first entry with an equal name wins.
 */
#include "engine/animation/Avatar.h"

namespace engine {

SMK_REGISTER(HumanBone, "Engine.HumanBone") {
  SMK_FIELD(humanName);
  SMK_FIELD(path);
}
SMK_REGISTER(Avatar, "Engine.Avatar") { SMK_FIELD(humanBones); }

const std::string* Avatar::BonePath(std::string_view humanName) const {
  for (auto& b : humanBones)
    if (b.humanName == humanName) return &b.path;
  return nullptr;
}

}  // namespace engine
