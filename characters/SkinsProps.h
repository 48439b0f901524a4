#pragma once
// The prop models of one skin type, in attachment-point order.
#include <vector>

#include "core/SkinType.h"
#include "engine/core/Reflection.h"
#include "engine/core/Object.h"

namespace Torvik::Smackaroo::Scripts::Components {
class Skin;
}

namespace Torvik::Smackaroo::Scripts::ScriptableData {

struct SkinsProps {
  SMK_RECORD(SkinsProps)
 public:
  Enums::SkinType skinType = Enums::SkinType::Simple;
  std::vector<engine::Ref<Components::Skin>> props;
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
