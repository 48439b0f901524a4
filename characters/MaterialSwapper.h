#pragma once
// A marker in templates; it has no fields and does nothing.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

class MaterialSwapper : public engine::Behaviour {
  SMK_CLASS(MaterialSwapper, engine::Behaviour)
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
