// Operations that level templates bind to callback lists and animation events.
#include "core/EventManager.h"
#include "damage/EnableDelayedEvent.h"
#include "damage/MiniEventInvoker.h"
#include "damage/PlayAnim.h"
#include "damage/RollerAnimator.h"
#include "damage/ScalingAction.h"
#include "damage/TransformingAction.h"
#include "damage/TweenRotation.h"
#include "engine/core/Transform.h"
#include "engine/routines/Invoke.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

// Adds the vector rather than multiplying: a local scale of (1, 1, 1) and a vector of (0.5, 0.5,
// 0.5) give 1.5 per axis after one call and 2 after two.
void ScalingAction::IncreaseScale() {
  if (engine::Transform* pivot = scalingPivot.get()) pivot->SetLocalScale(pivot->localScale() + _scalingVector);
}

void TransformingAction::TransformTheObject() {
  // The index is also a registered field, so its value need not come from this method, hence the
  // check below zero. With two positions and index 0, the third call returns here.
  if (_curIndex < 0 || _curIndex >= static_cast<int>(movingPositions.size())) return;
  engine::Transform* to = movingPositions[static_cast<size_t>(_curIndex)].get();
  if (engine::Transform* pivot = transformingPivot.get(); pivot && to)
    pivot->SetPositionAndRotation(to->position(), to->rotation());
  // Counted even when the pivot or the target is empty, so a gap in the list uses up one call.
  ++_curIndex;
}

void TweenRotation::LocalRotateTransform() {
  if (_index < 0 || _index >= static_cast<int>(rotationFactor.size())) return;
  engine::Tweens::LocalRotate(transform(), rotationFactor[static_cast<size_t>(_index)], rotationTime,
                              engine::RotateMode::Fast);
  // Moves on as soon as the rotation starts, not when it ends, so a call made during rotationTime
  // starts the next entry.
  ++_index;
}

void MiniEventInvoker::InvokeMiniEvent() {
  engine::Ref<MiniEventInvoker> self(this);
  // A listener may remove this component, so the id is copied first and the count goes on only if
  // the component is still there. Starting at 4, calls send 4, 5, 6.
  const int id = _eventId;
  Managers::EventManager::InvokeMiniEvent(id);
  if (MiniEventInvoker* m = self.get()) ++m->_eventId;
}

// The method is given by name, so this text must change along with DoAction.
void EnableDelayedEvent::OnEnabled() { engine::Invoke(this, "DoAction", delay); }

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions

using namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions;

#define SMK_SPECIAL_NAME(C) "Torvik.Smackaroo.Scripts.Systems.SpecialActions." #C

SMK_REGISTER(ScalingAction, SMK_SPECIAL_NAME(ScalingAction)) {
  SMK_FIELD(scalingPivot);
  SMK_FIELD(scalingAmount);
  SMK_FIELD(_scalingVector);
  SMK_METHOD(IncreaseScale);
}
SMK_REGISTER(TransformingAction, SMK_SPECIAL_NAME(TransformingAction)) {
  SMK_FIELD(transformingPivot);
  SMK_ARRAY(movingPositions);
  SMK_FIELD(_curIndex);
  SMK_METHOD(TransformTheObject);
}
SMK_REGISTER(PlayAnim, SMK_SPECIAL_NAME(PlayAnim)) {
  SMK_FIELD(path);
  SMK_METHOD(PlayTheSplineAnim);
}
SMK_REGISTER(RollerAnimator, SMK_SPECIAL_NAME(RollerAnimator)) {
  SMK_FIELD(animator);
  SMK_METHOD(SetMe);
}
SMK_REGISTER(TweenRotation, SMK_SPECIAL_NAME(TweenRotation)) {
  SMK_ARRAY(rotationFactor);
  SMK_FIELD(rotationTime);
  SMK_FIELD(_index);
  SMK_METHOD(LocalRotateTransform);
}
SMK_REGISTER(MiniEventInvoker, SMK_SPECIAL_NAME(MiniEventInvoker)) {
  SMK_FIELD(_eventId);
  SMK_METHOD(InvokeMiniEvent);
}
SMK_REGISTER(EnableDelayedEvent, SMK_SPECIAL_NAME(EnableDelayedEvent)) {
  SMK_FIELD(actionEvent);
  SMK_FIELD(delay);
  SMK_METHOD(DoAction);
}
