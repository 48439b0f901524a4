#pragma once
// Draws a hand's beam: each frame, while its line renderer is on, it lays the line's points
// from `from` to `to` with a small random sideways jitter between the ends, so the beam
// crackles. The hands move the two ends; this only draws between them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

namespace Torvik::Smackaroo::Scripts::Components {

class BeamLine : public engine::Behaviour {
  SMK_CLASS(BeamLine, engine::Behaviour)
 public:
  engine::Ref<engine::LineRenderer> line;  // none: the line renderer on this object
  engine::Ref<engine::Transform> from;
  engine::Ref<engine::Transform> to;
  int segments = 10;
  float jitter = 0.04f;  // largest sideways offset, in world units

  void OnLateFrame() override;

 private:
  float NextJitter();
  uint32_t _seed = 0x9e3779b9u;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
