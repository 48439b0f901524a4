// The loot box's crate and balloons.
#include "core/AudioManager.h"
#include "damage/ReusableBalloonPack.h"
#include "damage/ReusableCrate.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

namespace Torvik::Smackaroo::Scripts::Systems::Reusbales {

// Runs at creation, while the planks are still in place, so the poses read here are the ones
// RecycleMe restores. They are relative to each parent, so they stay valid if that parent moves.
void ReusableCrate::SetData() {
  _rb = GetComponent<engine::RigidBody>();
  _col = GetComponent<engine::Collider>();
  _localPos = transform()->localPosition();
  for (const auto& r : rb) {
    engine::RigidBody* plank = r.get();
    // With planks A, null, C the pose of C lands at index 2, where RecycleMe looks for it.
    if (!plank) {  // keeps entry i with plank i
      _localPositions.emplace_back();
      _localRotations.push_back(engine::Quat::Identity());
      continue;
    }
    // Holds the plank still until Break makes it dynamic.
    plank->SetKinematic(true);
    _localPositions.push_back(plank->transform()->localPosition());
    _localRotations.push_back(plank->transform()->localRotation());
  }
}

void ReusableCrate::Break() {
  // Takes the whole crate's shape out of the way before the planks start to move.
  if (engine::Collider* col = _col.get()) col->SetEnabled(false);
  for (const auto& r : rb)
    if (engine::RigidBody* plank = r.get()) plank->SetKinematic(false);
  if (auto* audio = Managers::AudioManager::Instance.get()) audio->PlaySound(clipToPlay.get(), 0.75f);
  if (auto* action = sceneObject()->GetComponent<Interfaces::IAction>()) action->DoAction();
}

void ReusableCrate::RecycleMe() {
  transform()->SetLocalPosition(_localPos);
  if (engine::RigidBody* body = _rb.get()) body->SetKinematic(true);
  if (engine::Collider* col = _col.get()) col->SetEnabled(true);
  // The second bound covers planks added after SetData: with 5 planks and 4 poses, the fifth is
  // left as it is.
  for (size_t i = 0; i < rb.size() && i < _localPositions.size(); ++i) {
    engine::RigidBody* plank = rb[i].get();
    if (!plank) continue;
    // Made kinematic first, so that physics no longer drives the plank once it is back in its
    // pose.
    plank->SetKinematic(true);
    plank->transform()->SetLocalPositionAndRotation(_localPositions[i], _localRotations[i]);
  }
}

void ReusableBalloonPack::OnCreated() {
  if (balloonPack) _localPosBalloons = balloonPack->localPosition();
}

void ReusableBalloonPack::RecycleMe() {
  engine::Transform* pack = balloonPack.get();
  if (!pack) return;
  // A tween still running on the pack could move it away again after the position is restored, so
  // it is stopped first.
  engine::Tweens::Kill(pack);
  pack->sceneObject()->SetActive(true);
  pack->SetLocalPosition(_localPosBalloons);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Reusbales

using namespace Torvik::Smackaroo::Scripts::Systems::Reusbales;

SMK_REGISTER(ReusableCrate, "Torvik.Smackaroo.Scripts.Systems.Reusbales.ReusableCrate") {
  SMK_ARRAY(rb);
  SMK_FIELD(clipToPlay);
  SMK_FIELD(_localPositions);
  SMK_FIELD(_localRotations);
  SMK_FIELD(_localPos);
  SMK_FIELD(_rb);
  SMK_FIELD(_col);
  SMK_METHOD(SetData);
  SMK_METHOD(RecycleMe);
  SMK_METHOD(Break);
}

SMK_REGISTER(ReusableBalloonPack, "Torvik.Smackaroo.Scripts.Systems.Reusbales.ReusableBalloonPack") {
  SMK_FIELD(balloonPack);
  SMK_FIELD(_localPosBalloons);
  SMK_METHOD(RecycleMe);
}
