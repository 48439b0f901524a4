#pragma once
// What the level builders share: the way characters face and the sky colours of the stages.
#include "engine/core/Math.h"

namespace smk::tools::authoring {

constexpr float kFacing = 180;  // characters face the camera, which looks along +z, turned half round
inline const engine::Color kSky{0.49f, 0.78f, 0.89f, 1};
inline const engine::Color kDusk{0.93f, 0.62f, 0.45f, 1};
inline const engine::Color kNight{0.10f, 0.12f, 0.22f, 1};
inline const engine::Color kIndoor{0.32f, 0.24f, 0.22f, 1};
inline const engine::Color kWinter{0.78f, 0.86f, 0.93f, 1};

}  // namespace smk::tools::authoring
