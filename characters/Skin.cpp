/*
 * Adds a prop's dissolvers and skinned meshes to the wearer's AlienProfile and removes the same
 * entries later. Initialize must run first, as it stores the profile that the add and remove steps
 * go through; without a profile they do nothing, and null list entries are skipped.
 */
#include "characters/Skin.h"

#include "characters/AlienProfile.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RendererComponent.h"

namespace Torvik::Smackaroo::Scripts::Components {

// To change wearer, call UnRegister before this: once _alienProfile is overwritten, the removal
// steps no longer reach the old profile.
void Skin::Initialize(AlienProfile* profile, engine::Transform* parent) {
  _alienProfile = profile;
  _levelsTransform = parent;
  AddDissolvers();
  AddSkinnedMeshToCharacter();
}

void Skin::AddDissolvers() {
  if (AlienProfile* p = _alienProfile.get())
    for (const auto& d : skinDissolvers)
      if (Dissolver* part = d.get()) p->AddDissolver(part);
}

void Skin::AddSkinnedMeshToCharacter() {
  if (AlienProfile* p = _alienProfile.get())
    for (const auto& m : skinnedMeshes)
      if (engine::SkinnedMeshRenderer* mesh = m.get()) p->AddSkinnedMesh(mesh);
}

// Needs no profile, so it works before Initialize and after UnRegister alike.
void Skin::EnableRigidbody() {
  for (const auto& ref : nonSkinnedBodyParts)
    if (engine::RigidBody* rb = ref.get()) rb->SetKinematic(false);
}

// Clears neither stored reference, so ChangeParent can still be called afterwards.
void Skin::UnRegister() {
  RemoveDissolvers();
  RemoveSkinnedMeshToCharacter();
}

void Skin::RemoveDissolvers() {
  if (AlienProfile* p = _alienProfile.get())
    for (const auto& d : skinDissolvers)
      if (Dissolver* part = d.get()) p->RemoveDissolver(part);
}

void Skin::RemoveSkinnedMeshToCharacter() {
  if (AlienProfile* p = _alienProfile.get())
    for (const auto& m : skinnedMeshes)
      if (engine::SkinnedMeshRenderer* mesh = m.get()) p->RemoveSkinnedMesh(mesh);
}

// The target is the parent given to Initialize, whatever the field's name suggests.
void Skin::ChangeParent(engine::Transform* transformToChangeParent) {
  if (transformToChangeParent) transformToChangeParent->SetParent(_levelsTransform.get(), true);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::Skin;

SMK_REGISTER(Skin, "Torvik.Smackaroo.Scripts.Components.Skin") {
  SMK_FIELD(skinDissolvers);
  SMK_FIELD(skinnedMeshes);
  SMK_ARRAY(nonSkinnedBodyParts);
  SMK_FIELD(_alienProfile);
  SMK_FIELD(_levelsTransform);
  SMK_METHOD(AddDissolvers);
  SMK_METHOD(AddSkinnedMeshToCharacter);
  SMK_METHOD(EnableRigidbody);
  SMK_METHOD(UnRegister);
  SMK_METHOD(RemoveDissolvers);
  SMK_METHOD(RemoveSkinnedMeshToCharacter);
  SMK_METHOD(ChangeParent);
}
