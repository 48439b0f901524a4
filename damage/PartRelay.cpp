/*
 * Hands every call on to the component of `part` that has the same capability. On() looks that
 * component up afresh on each call, so nothing is cached, and it gives null for an empty `part`, a
 * lacking capability or another relay. The void methods then do nothing, and the others return
 * null or an empty list.
 */
#include "damage/PartRelay.h"

namespace Torvik::Smackaroo::Scripts::Components {

using namespace Interfaces;

void PartRelay::Hit(engine::Vec3 direction) {
  if (IHitAble* c = On<IHitAble>()) c->Hit(direction);
}

engine::RigidBody* PartRelay::Attach() {
  IAttachable* c = On<IAttachable>();
  return c ? c->Attach() : nullptr;
}

std::vector<engine::SkinnedMeshRenderer*> PartRelay::GetTheAttachedMesh() {
  IAttachable* c = On<IAttachable>();
  return c ? c->GetTheAttachedMesh() : std::vector<engine::SkinnedMeshRenderer*>{};
}

// Looked up again rather than remembered from Attach(), so `part` must not change while a weapon
// holds it.
void PartRelay::Release(engine::Vec3 direction, RopeType type) {
  if (IAttachable* c = On<IAttachable>()) c->Release(direction, type);
}

void PartRelay::ShowTheAttachedRope(bool val, RopeType type) {
  if (IAttachable* c = On<IAttachable>()) c->ShowTheAttachedRope(val, type);
}

void PartRelay::SetIsFreezing(bool value) {
  if (IFreezable* c = On<IFreezable>()) c->SetIsFreezing(value);
}

engine::SceneObject* PartRelay::Freeze() {
  IFreezable* c = On<IFreezable>();
  return c ? c->Freeze() : nullptr;
}

void PartRelay::SetIsDissolved(bool value) {
  if (IDissolvable* c = On<IDissolvable>()) c->SetIsDissolved(value);
}

void PartRelay::ApplyAcid() {
  if (IDissolvable* c = On<IDissolvable>()) c->ApplyAcid();
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::PartRelay;
SMK_REGISTER(PartRelay, "Torvik.Smackaroo.Scripts.Components.PartRelay") { SMK_FIELD(part); }
