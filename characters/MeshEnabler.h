#pragma once
// Shows a growing prefix of `objectsList`: each EnableItems activates entries 0 .. n-1 with
// n = _curEnabledIndex + enablingOffset, and counts each activation in _curEnabledIndex. It does
// nothing once n reaches the list's length (or while n is below 1). With an offset of 2 and
// eight objects, calls show the first 2, then the first 4, then nothing more.
#include <vector>

#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

class MeshEnabler : public engine::Behaviour {
  SMK_CLASS(MeshEnabler, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::SceneObject>> objectsList;
  int enablingOffset = 0;
  int _curEnabledIndex = 0;

  void EnableItems();
};

}  // namespace Torvik::Smackaroo::Scripts::Helpers
