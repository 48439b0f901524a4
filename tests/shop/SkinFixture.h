#pragma once
// The character tests' set-up with the game's skin props: a skin-prop lookup built from the
// committed SkinsPropsData asset, as the game scene has it, and helpers to read what a
// character wears.
#include "characters/CharacterSkinHandler.h"
#include "characters/Skin.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/render/RendererComponent.h"
#include "shop/SkinUnlockingManager.h"
#include "tests/characters/RagdollFixture.h"

namespace ragdoll_test {

using Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler;
using Torvik::Smackaroo::Scripts::Components::Skin;
using Torvik::Smackaroo::Scripts::Enums::SkinType;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Managers::SkinUnlockingManager;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsPropsData;

class SkinTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    SceneObject* o = SceneObject::Create("SkinUnlockingManager");
    o->SetActive(false);
    lookup = o->AddComponent<SkinUnlockingManager>();
    lookup->skinsPropsData = Resources::Load<SkinsPropsData>("Data/SkinsPropsData");
    ASSERT_NE(lookup->skinsPropsData.get(), nullptr);
    o->SetActive(true);
  }

  static CharacterSkinHandler* Handler(AlienProfile* a) { return a->GetComponent<CharacterSkinHandler>(); }
  // The worn props that still exist, in order.
  static std::vector<Skin*> Worn(AlienProfile* a) {
    std::vector<Skin*> out;
    for (auto& s : Handler(a)->spawnedSkin)
      if (Skin* skin = s.get()) out.push_back(skin);
    return out;
  }
  static bool InBodyMesh(AlienProfile* a, const SkinnedMeshRenderer* m) {
    for (auto& b : a->bodyMesh)
      if (b.get() == m) return true;
    return false;
  }
  static bool InDissolve(AlienProfile* a, const Torvik::Smackaroo::Scripts::Components::Dissolver* d) {
    for (auto& x : a->dissolve)
      if (x.get() == d) return true;
    return false;
  }
  // A prop is registered when every mesh and dissolver of it is in the character's lists.
  static bool Registered(AlienProfile* a, Skin* s) {
    for (auto& m : s->skinnedMeshes)
      if (!InBodyMesh(a, m.get())) return false;
    for (auto& d : s->skinDissolvers)
      if (!InDissolve(a, d.get())) return false;
    return !s->skinnedMeshes.empty();
  }
  static bool Unregistered(AlienProfile* a, Skin* s) {
    for (auto& m : s->skinnedMeshes)
      if (InBodyMesh(a, m.get())) return false;
    for (auto& d : s->skinDissolvers)
      if (InDissolve(a, d.get())) return false;
    return true;
  }
  static AlienProfile* Wearer(SkinType type, Vec3 at = {}) {
    AlienProfile* a = SpawnAlien(at, 180);
    PlayerPrefsHandler::CurrentSkinType = type;
    Handler(a)->ActivateSkin(nullptr);
    return a;
  }

  SkinUnlockingManager* lookup = nullptr;
};

}  // namespace ragdoll_test
