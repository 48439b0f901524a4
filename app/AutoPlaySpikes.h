#pragma once
// The automatic player and the spike strips: a character that goes down with its root on a
// strip went down by the strip (a root comes there only by standing on it or by being brought
// there). Each such take-down is logged ("AutoPlaySpikes: ..."), and the run ends with the count.
#include <string>

#include "engine/core/SceneObject.h"

namespace smackaroo {

class AutoPlaySpikes {
 public:
  // Every frame, with the current level (or none).
  static void Frame(engine::SceneObject* level, const std::string& levelName);
  static void Finish();
};

}  // namespace smackaroo
