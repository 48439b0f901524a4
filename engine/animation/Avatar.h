#pragma once
// Avatars: rig descriptions that animation players (and baked overrides) can refer to.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// A placeholder for rig descriptions: an avatar can name the human bones of a rig by path
// below the animated object ("Head" -> "Hips/Spine/Neck/Head"). The player's look-at uses its
// "Head" entry when no head bone is set.
struct HumanBone {
  SMK_RECORD(HumanBone)
  std::string humanName;
  std::string path;
};

class Avatar : public Asset {
  SMK_CLASS(Avatar, Asset)
 public:
  std::vector<HumanBone> humanBones;
  // Path of a human bone, or null when the avatar does not map it.
  const std::string* BonePath(std::string_view humanName) const;
};

}  // namespace engine
