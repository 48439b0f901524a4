// AnimationPlayer: head look-at and the IK passes of IK-enabled layers.
#include <cmath>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/IKPassReceiver.h"

namespace engine {

// ------------------------------------------------------------------------ IK

Transform* AnimationPlayer::FindHeadBone() {
  if (Transform* h = headBone.get()) return h;
  // The cached head is returned before the avatar or the names are consulted. A failed search
  // stores null, so the next call searches again.
  if (Transform* h = headCache_.get()) return h;
  Transform* found = nullptr;
  if (Avatar* av = avatar.get())
    if (const std::string* path = av->BonePath("Head")) found = transform()->Find(*path);
  if (!found) {
    std::vector<Transform*> all;
    transform()->GetDescendants(all);
    for (Transform* t : all)
      if (t->sceneObject()->name() == "Head") {
        found = t;
        break;
      }
  }
  headCache_ = found;
  return found;
}

void AnimationPlayer::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                                      float clampWeight) {
  if (!inIKPass_) {
    // Both look-at setters share this warning key, so a player logs only the first misuse of
    // either.
    WarnOnce("lookat-outside", Who() + ": SetLookAtWeight outside the IK pass has no effect");
    return;
  }
  lookAt_.weight = Clamp01(weight);
  lookAt_.body = Clamp01(bodyWeight);
  lookAt_.head = Clamp01(headWeight);
  lookAt_.eyes = Clamp01(eyesWeight);
  lookAt_.clamp = Clamp01(clampWeight);
}

void AnimationPlayer::SetLookAtPosition(Vec3 p) {
  if (!inIKPass_) {
    WarnOnce("lookat-outside", Who() + ": SetLookAtPosition outside the IK pass has no effect");
    return;
  }
  lookAt_.position = p;
  lookAt_.positionSet = true;
}

// Undoes the last head turn, but only while the bone still holds exactly the rotation that was
// written; otherwise something else posed it and that pose wins. Without this, turns would add up
// on a head no clip animates.
void AnimationPlayer::RestoreIKBase() {
  if (!ikWrote_) return;
  ikWrote_ = false;
  Transform* h = ikBone_.get();
  if (h && h->localRotation() == ikWritten_) h->SetLocalRotation(ikBase_);
}

// Returns false only when a receiver destroyed the player; the caller must then stop using it.
bool AnimationPlayer::RunIKPasses() {
  std::vector<Ref<Component>> receivers;
  SceneObject* go = sceneObject();
  for (size_t i = 0; i < go->componentCount(); ++i)
    if (dynamic_cast<IIKPassReceiver*>(go->componentAt(i))) receivers.emplace_back(go->componentAt(i));
  if (receivers.empty()) return true;

  // The flags are copied, so a receiver that changes the controller does not disturb this loop.
  std::vector<bool> ikLayers;
  for (auto& l : bound_->layers()) ikLayers.push_back(l.ikPass);
  Ref<AnimationPlayer> self(this);
  for (size_t li = 0; li < ikLayers.size(); ++li) {
    if (!ikLayers[li]) continue;
    // The goal starts empty for each IK layer, so weight and position must both be set again in
    // each OnIKPass.
    lookAt_ = LookAtGoal{};
    inIKPass_ = true;
    for (auto& r : receivers) {
      Component* c = r.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      dynamic_cast<IIKPassReceiver*>(c)->OnIKPass(static_cast<int>(li));
      if (!self) return false;
    }
    inIKPass_ = false;
    if (!isActiveAndEnabled()) return true;  // a receiver switched the player off: the pose stays
    ApplyLookAt();
  }
  return true;
}

void AnimationPlayer::ApplyLookAt() {
  const float w = lookAt_.weight * lookAt_.head;
  if (w <= 0 || !lookAt_.positionSet) return;
  Transform* h = FindHeadBone();
  if (!h) {
    WarnOnce("nohead", Who() + ": look-at has no head bone (set headBone, an avatar \"Head\" or a child \"Head\")");
    return;
  }
  const Quat baseLocal = h->localRotation();
  const Quat world = h->rotation();
  Vec3 face = (world * headForward).Normalized();
  Vec3 to = (lookAt_.position - h->position()).Normalized();
  // A unit vector has squared length 1; a smaller result means there is no usable direction, as
  // when the goal lies on the head itself.
  if (face.SqrLength() < 0.5f || to.SqrLength() < 0.5f) return;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  float angle = std::acos(Clamp(Vec3::Dot(face, to), -1.0f, 1.0f)) * kRad2Deg;
  if (angle < 1e-4f) return;
  Quat turn = Quat::FromToRotation(face, to);
  const float maxAngle = 180.0f * (1.0f - lookAt_.clamp);
  // With clamp 0.5 the limit is 90 degrees: a goal 120 degrees away scales the turn by 0.75 to 90,
  // and a weight of 0.5 then leaves 45.
  if (angle > maxAngle) turn = Quat::Slerp(Quat::Identity(), turn, maxAngle / angle);
  turn = Quat::Slerp(Quat::Identity(), turn, w);
  h->SetRotation((turn * world).Normalized());
  // When several IK layers turn the same head in one frame, the base stays the rotation from
  // before the first turn.
  if (!ikWrote_ || ikBone_.get() != h) {
    ikBone_ = h;
    ikBase_ = baseLocal;
  }
  // Read back from the bone, because RestoreIKBase compares the local rotation for exact equality.
  ikWritten_ = h->localRotation();
  ikWrote_ = true;
}

}  // namespace engine
