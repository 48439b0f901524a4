#pragma once
// Where prop k of a skin is worn: under this bone, at this local position.
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

struct SkinAttachmentPoint {
  SMK_RECORD(SkinAttachmentPoint)
 public:
  engine::Ref<engine::Transform> parent;
  engine::Vec3 localPosition;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
