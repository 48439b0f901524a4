#include "weapons/LootBoxSystem.h"

#include "core/PlayerPrefsHandler.h"

namespace Torvik::Smackaroo::Scripts::Systems {

namespace {
// Whether `o` and every object up to `root` are switched on (the activation pass that creates
// the box has not marked its children active yet, so activeInHierarchy cannot tell).
bool OnBelow(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o && o != root; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}
}  // namespace

void LootBoxSystem::OnCreated() {
  _reusable.clear();
  for (Interfaces::IReusable* r : sceneObject()->GetComponentsInChildren<Interfaces::IReusable>(true)) {
    auto* c = dynamic_cast<engine::Component*>(r);
    if (!c || !OnBelow(c->sceneObject(), sceneObject())) continue;
    if (auto* b = dynamic_cast<engine::Behaviour*>(c); b && !b->enabled()) continue;
    _reusable.emplace_back(r);
  }
}

void LootBoxSystem::OnFirstFrame() { sceneObject()->SetActive(Helpers::PlayerPrefsHandler::ShowLootBox); }

void LootBoxSystem::Recycle() {
  for (const auto& r : _reusable)
    if (r) r->RecycleMe();
  if (wobbleAnim) wobbleAnim->Play();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::LootBoxSystem;
SMK_REGISTER(LootBoxSystem, "Torvik.Smackaroo.Scripts.Systems.LootBoxSystem") {
  SMK_FIELD(wobbleAnim);
  SMK_FIELD(spawningPos);
  SMK_METHOD(Recycle);
}
