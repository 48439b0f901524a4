/*
 * Forwards a component's name, tag and transform queries to its owner, with fallbacks when it has
 * none, and passes changes of the enabled flag to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

SMK_REGISTER(Component, "Engine.Component") {}
SMK_REGISTER(Behaviour, "Engine.Behaviour") {}

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const { return owner_ ? owner_->name() : name_; }

void Component::SetName(const std::string& n) {
  if (owner_) owner_->SetName(n);
  else name_ = n;
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Reached only on a real change, with the new flag already stored.
  World::Get().ComponentEnabledChanged(this);
}

bool Component::CompareTag(const std::string& tag) const { return owner_ && owner_->CompareTag(tag); }

}  // namespace engine
