#pragma once
// A teaser that shows its items one after another, in array order, one second each, each
// popping in from scale 0. Needs at least one item.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class RandomItemShower : public engine::Behaviour {
  SMK_CLASS(RandomItemShower, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::SceneObject>> listOfItems;

  void OnFirstFrame() override;
  int CurrentIndex() const { return _curIndex; }

 private:
  int _curIndex = 0;
  engine::WaitForSeconds _delay{1.0f};
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
