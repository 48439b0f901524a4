#pragma once
// Keeps an object's world scale fixed while its parents scale: the glove at the end of the
// punching arm stays glove-sized while the arm's length (its z scale) tweens. Applied after
// the tweens of each frame, before drawing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Torvik::Smackaroo::Scripts::Components {

class KeepGlobalScale : public engine::Behaviour {
  SMK_CLASS(KeepGlobalScale, engine::Behaviour)
 public:
  engine::Vec3 globalScale{1, 1, 1};

  void OnEnabled() override { Apply(); }
  void OnLateFrame() override { Apply(); }
  void Apply();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
