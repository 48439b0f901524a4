#include "weapons/MagicHandController.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RendererComponent.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

// The timer must be filled before anything is held: at its default of 0 it is already under the
// 0.1 limit, and the first seized body would be thrown at once.
void MagicHandController::OnCreated() { _curHeldTimer = timeToDestroyTheHeldObject; }

void MagicHandController::OnFirstFrame() {
  ShowLine(false);
  _curHeldTimer = timeToDestroyTheHeldObject;
  ControllerBase::OnFirstFrame();
}

void MagicHandController::ShowLine(bool show) {
  if (engine::LineRenderer* bolt = lightningBolt.get()) bolt->SetEnabled(show);
}

void MagicHandController::GlowOff() {
  if (engine::MeshGlow* glow = meshRenderUpdaterPrefab.get()) glow->SetIsActive(false);
}

void MagicHandController::AnimateWhenThrow() {
  engine::Transform* star = starPivot.get();
  if (!star) return;
  // A quick second press can arrive while the last pop is still running. Killing it and resetting
  // the pose gives the relative turn a fixed start: from a leftover 180 degrees, a turn by 360
  // would end at 540 instead of 360.
  engine::Tweens::Kill(star);
  star->SetLocalScale({1, 1, 1});
  star->SetLocalEulerAngles({0, 0, 0});
  engine::Tweens::Scale(star, starScaleAmount, StarSeconds).SetEase(engine::Ease::OutBack);
  engine::Tweens::LocalRotate(star, animationRotationVector, StarSeconds, engine::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(engine::Ease::OutBack);
}

void MagicHandController::HoldInput() {
  AnimateWhenThrow();
  PlaySound("MagicWand");
  if (engine::SceneObject* hand = handIcon.get()) hand->SetActive(false);
  StartHold();
}

void MagicHandController::CheckForHoldTime() {
  if (!_heldRb) return;
  // With the default of 2 s the throw comes after roughly 1.9 s of holding, on the first frame
  // that finds the timer below 0.1.
  if (_curHeldTimer < 0.1f) {
    // Set before the release because HandleTheAimTarget carries on after this call: nothing is
    // held by then, and MayGrab must already refuse, or the same frame could seize the body again.
    _isAutoThrowing = true;
    _curHeldTimer = timeToDestroyTheHeldObject;
    ReleaseInput();
    engine::Ref<MagicHandController> self = this;
    engine::Tweens::DelayedCall(
        NoGrabAfterAutoThrow,
        [self] {
          // The controller may be gone when the delay ends, so it is looked up through the
          // reference and not captured as a plain pointer.
          if (MagicHandController* c = self.get()) c->_isAutoThrowing = false;
        },
        true);
    return;
  }
  _curHeldTimer -= engine::Time::deltaTime;
}

void MagicHandController::PlaceLine(const engine::Vec3& end) {
  if (engine::Transform* e = lightningEnd.get()) e->SetPosition(end);
  // The start is copied from lightningBoltPos on each call, so the bolt stays attached to the
  // moving hand; if either reference is empty it stays where it was.
  if (engine::Transform* start = lightningStart.get()) {
    if (engine::Transform* from = lightningBoltPos.get()) start->SetPosition(from->position());
  }
}

void MagicHandController::OnSeized(Interfaces::IAttachable& seized) {
  // Each grab gets the whole hold limit, however the last hold ended (a lift, a hit on the
  // held body, the level's end).
  _curHeldTimer = timeToDestroyTheHeldObject;
  engine::MeshGlow* glow = meshRenderUpdaterPrefab.get();
  if (!glow) return;
  glow->SetIsActive(true);
  // Meshes are kept as weak references: the list may outlive a mesh removed meanwhile.
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshes;
  for (engine::SkinnedMeshRenderer* m : seized.GetTheAttachedMesh()) meshes.emplace_back(m);
  for (const auto& m : meshes)
    if (engine::SkinnedMeshRenderer* mesh = m.get()) glow->UpdateMeshEffect(mesh->sceneObject());
}

void MagicHandController::OnLifting() {
  // The glow, the star and the bolt go with every release, not only one that held a body:
  // a bolt left on would hang on the screen until the next press.
  GlowOff();
  if (engine::Transform* star = starPivot.get()) star->SetLocalScale({1, 1, 1});
  ShowLine(false);
  _curHeldTimer = timeToDestroyTheHeldObject;
}

// Runs when a hold ends without a fling; the visuals go the same way whether or not the level is
// complete.
void MagicHandController::OnDropped(bool) {
  GlowOff();
  ShowLine(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::MagicHandController;
SMK_REGISTER(MagicHandController, "Torvik.Smackaroo.Scripts.Systems.Controllers.MagicHandController") {
  SMK_FIELD(lightningBoltPos);
  SMK_FIELD(lightningBolt);
  SMK_FIELD(lightningStart);
  SMK_FIELD(lightningEnd);
  SMK_FIELD(timeToDestroyTheHeldObject);
  SMK_FIELD(meshRenderUpdaterPrefab);
  SMK_FIELD(starPivot);
  SMK_FIELD(starScaleAmount);
  SMK_FIELD(animationRotationVector);
  SMK_FIELD(_isAutoThrowing);
  SMK_FIELD(_curHeldTimer);
}
