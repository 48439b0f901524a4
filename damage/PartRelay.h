#pragma once
// A piece that belongs to a body part without being one (an antenna on the head, say): its own
// collider lets presses and weapons reach it where it shows, and whatever reaches it reaches
// `part` instead. Each capability of `part` (struck, seized, frozen, dissolved) is passed on as
// it is; one that `part` lacks does nothing here (a seizing weapon then holds nothing).
#include <vector>

#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class PartRelay : public engine::Behaviour,
                  public Interfaces::IHitAble,
                  public Interfaces::IAttachable,
                  public Interfaces::IFreezable,
                  public Interfaces::IDissolvable {
  SMK_CLASS(PartRelay, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> part;

  void Hit(engine::Vec3 direction) override;
  engine::RigidBody* Attach() override;
  std::vector<engine::SkinnedMeshRenderer*> GetTheAttachedMesh() override;
  void Release(engine::Vec3 direction, Interfaces::RopeType type) override;
  void ShowTheAttachedRope(bool val, Interfaces::RopeType type) override;
  void SetIsFreezing(bool value) override;
  engine::SceneObject* Freeze() override;
  void SetIsDissolved(bool value) override;
  void ApplyAcid() override;

 private:
  template <class I>
  I* On() const {
    engine::SceneObject* p = part.get();
    I* c = p ? p->GetComponent<I>() : nullptr;
    return dynamic_cast<PartRelay*>(c) ? nullptr : c;  // never round a loop of relays
  }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
