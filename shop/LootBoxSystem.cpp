/*
 * Caches the reusable components among its children at creation, so Recycle can reset them all and
 * replay the wobble. Children added later are not in that list.
 */
#include "shop/LootBoxSystem.h"

#include "core/PlayerPrefsHandler.h"

namespace Torvik::Smackaroo::Scripts::Systems {

void LootBoxSystem::OnCreated() {
  _reusable.clear();
  for (Interfaces::IReusable* r : sceneObject()->GetComponentsInChildren<Interfaces::IReusable>()) _reusable.emplace_back(r);
}

// The saved flag is read once here; later changes to it don't show or hide the box.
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
