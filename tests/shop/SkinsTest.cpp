// Character skins: dressing the wearer, skin changes mid-level, loose props, the prop lookup and
// the small mesh utilities.
#include "characters/MaterialSwitcher.h"
#include "characters/MeshEnabler.h"
#include "characters/SkinnedMeshUpdater.h"
#include "characters/SkinsData.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "tests/shop/SkinFixture.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Helpers::MaterialSwitcher;
using Torvik::Smackaroo::Scripts::Helpers::MeshEnabler;
using Torvik::Smackaroo::Scripts::Helpers::SkinnedMeshUpdater;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsData;
using Torvik::Smackaroo::Scripts::ScriptableData::SkinsProps;

// The loop casts 0 up to `SkinType::Japanese`, so it relies on the enumerators running without
// gaps from 0 and on `Japanese` having the highest value. A skin type numbered above it would not
// be visited until this bound is moved.
TEST_F(SkinTest, EverySkinTypeDressesTheCharacterAtItsAttachmentPoints) {
  for (int t = 0; t <= static_cast<int>(SkinType::Japanese); ++t) {
    SkinType type = static_cast<SkinType>(t);
    SCOPED_TRACE(EnumName(type));
    std::vector<Skin*> props = lookup->GetPropsForSkin(type);
    ASSERT_FALSE(props.empty()) << "every skin has props";
    AlienProfile* a = Wearer(type, {t * 1.0f, 0, 0});
    CharacterSkinHandler* h = Handler(a);
    // The index counts entries of the character's own `skinData`, not enum values. The assert has
    // to come before the cast to `size_t`, because a negative index would turn into a huge one
    // there.
    int entry = h->GetSkinToSpawnIndex(type);
    ASSERT_GE(entry, 0);
    const auto& points = h->skinData[static_cast<size_t>(entry)].attachmentPoints;
    std::vector<Skin*> worn = Worn(a);
    ASSERT_EQ(worn.size(), props.size()) << "the character has a point for every prop";
    // Prop k belongs on point k: the order of the props in the lookup and the order of
    // `attachmentPoints` are matched by position. Reordering either list moves a prop to another
    // body part and fails the parent check.
    for (size_t k = 0; k < worn.size(); ++k) {
      EXPECT_EQ(worn[k]->transform()->parent(), points[k].parent.get());
      EXPECT_EQ(worn[k]->transform()->localPosition(), points[k].localPosition);
      EXPECT_TRUE(Registered(a, worn[k]));
      EXPECT_EQ(worn[k]->_alienProfile.get(), a);
      EXPECT_EQ(worn[k]->_levelsTransform.get(), a->transform());
      EXPECT_TRUE(worn[k]->sceneObject()->activeInHierarchy());
    }
  }
}

TEST_F(SkinTest, ASkinChangeSwapsTheWearersPropsAndIceAndAcidFollowTheNewOnes) {
  AlienProfile* wearer = Wearer(SkinType::Viking);
  AlienProfile* other = SpawnAlien({2, 0, 0});
  std::vector<Skin*> viking = Worn(wearer);
  ASSERT_EQ(viking.size(), 2u);
  // Both counts are taken while the Viking props are on and so include them. The expected counts
  // later subtract the Viking share and add the King's: for example 10 entries, 4 of them Viking,
  // become 9 if the King brings 3.
  size_t bodyMeshes = wearer->bodyMesh.size(), dissolvers = wearer->dissolve.size();

  // No time passes between this call and the checks, so the whole swap has to happen inside
  // `Send`: old props off and unregistered, new ones attached and registered.
  GameEvents::SelectSkinEvent.Send(6, SkinType::King);
  std::vector<Skin*> king = Worn(wearer);
  ASSERT_EQ(king.size(), 2u) << "crown and cape, at once";
  // The old props are read through the pointers taken before the change. That works because a swap
  // switches them off and does not destroy them.
  for (Skin* old : viking) {
    EXPECT_FALSE(old->sceneObject()->activeSelf()) << "the old props stay in the scene, switched off";
    EXPECT_TRUE(Unregistered(wearer, old));
  }
  for (Skin* now : king) EXPECT_TRUE(Registered(wearer, now));
  size_t kingMeshes = king[0]->skinnedMeshes.size() + king[1]->skinnedMeshes.size();
  size_t vikingMeshes = viking[0]->skinnedMeshes.size() + viking[1]->skinnedMeshes.size();
  EXPECT_EQ(wearer->bodyMesh.size(), bodyMeshes - vikingMeshes + kingMeshes);
  // The dissolvers are counted with the mesh totals, which holds as long as these props carry one
  // dissolver for each skinned mesh.
  EXPECT_EQ(wearer->dissolve.size(), dissolvers - vikingMeshes + kingMeshes);
  EXPECT_TRUE(Worn(other).empty()) << "a character that is not the wearer ignores skin changes";

  // The freezer reaches the worn props and not the discarded ones.
  Material* oldLook = viking[0]->skinnedMeshes[0]->sharedMaterial();
  // `true` chooses ice, where the acid tests pass `false`. The discarded prop's material was noted
  // just before, so an old mesh left behind in `bodyMesh` would show up as a changed material.
  wearer->FreezeInPlace(true);
  EXPECT_EQ(king[0]->skinnedMeshes[0]->sharedMaterial(), wearer->frozenMat.get());
  EXPECT_EQ(viking[0]->skinnedMeshes[0]->sharedMaterial(), oldLook);
}

TEST_F(SkinTest, ALevelsOwnHatComesOffWhenTheCharacterPutsOnThePlayersSkin) {
  // A level may dress a character in a prop of its own (a copy worn like a skin's); the player's
  // skin, put on when the character is picked as the wearer, replaces it.
  for (SkinType equipped : {SkinType::Simple, SkinType::Pirate}) {
    SCOPED_TRACE(EnumName(equipped));
    AlienProfile* a = SpawnAlien({0, 0, 0}, 180);
    CharacterSkinHandler* h = Handler(a);
    // The hat is a copy under the character, because the lookup's own prop is the template other
    // wearers are dressed from.
    Skin* hat = engine::Instantiate(lookup->GetPropsForSkin(SkinType::King)[0], a->transform(), false);
    // `Initialize` ties the hat to this character's ice and acid, which the assert below confirms.
    // The entry in `spawnedSkin` is needed as well: it puts the hat among the handler's worn
    // props, the ones a new skin replaces.
    hat->Initialize(a, h->transform());
    h->spawnedSkin.emplace_back(hat);
    ASSERT_TRUE(Registered(a, hat));

    // The type is stored before `ActivateSkin`, whose null argument names no skin. The props
    // expected below are those of this stored type.
    PlayerPrefsHandler::CurrentSkinType = equipped;
    h->ActivateSkin(nullptr);
    EXPECT_FALSE(hat->sceneObject()->activeSelf()) << "the level's hat is taken off";
    EXPECT_TRUE(Unregistered(a, hat)) << "ice and acid no longer reach it";
    std::vector<Skin*> worn = Worn(a);
    ASSERT_EQ(worn.size(), lookup->GetPropsForSkin(equipped).size()) << "only the player's skin is worn";
    for (Skin* prop : worn) EXPECT_TRUE(Registered(a, prop));
    // Both rounds spawn at the same spot, so the first character is switched off before the second
    // appears.
    a->sceneObject()->SetActive(false);
  }
}

TEST_F(SkinTest, AcidDissolvesTheWornPropsWithTheBody) {
  AlienProfile* wearer = Wearer(SkinType::Mummy);
  std::vector<Skin*> worn = Worn(wearer);
  ASSERT_FALSE(worn.empty());
  // `false` chooses acid. The wait that follows has to cover both the kill and enough of the
  // dissolve to pass 0.1 on the props.
  wearer->FreezeInPlace(false);
  Seconds(1.6f);
  ASSERT_TRUE(wearer->IsKilled());
  for (Skin* prop : worn)
    for (auto& d : prop->skinDissolvers) {
      // Each dissolver drives its own renderer, so the progress is read there, under the property
      // that the dissolver itself holds in `DissolveAmount`.
      RendererComponent* r = d->_renderer.get();
      ASSERT_NE(r, nullptr);
      EXPECT_GT(r->material()->GetFloat(d->DissolveAmount), 0.1f) << "the prop dissolves with the body";
    }
}

TEST_F(SkinTest, ThreePropsOnTwoAttachmentPointsWearOnlyTheFirstTwo) {
  SkinsPropsData* data = lookup->skinsPropsData.get();
  std::vector<Skin*> viking = lookup->GetPropsForSkin(SkinType::Viking), king = lookup->GetPropsForSkin(SkinType::King);
  SkinsProps three;
  three.skinType = SkinType::Pirate;
  three.props = {viking[0], viking[1], king[0]};
  std::vector<SkinsProps> saved = data->skinsPropsArray;
  // The new record goes to the front because the lookup keeps the first record of a type. Appended
  // at the end, it would lose to a Pirate record already in the list and the test would dress the
  // normal skin.
  data->skinsPropsArray.insert(data->skinsPropsArray.begin(), three);
  // The lookup keeps what it built, so the shared list can be restored right after this call while
  // the three-prop Pirate stays in force. The wearer has to be created after the rebuild to get
  // it.
  lookup->BuildSkinPropsLookup();
  data->skinsPropsArray = saved;  // the asset is shared by the process

  AlienProfile* a = Wearer(SkinType::Pirate);
  std::vector<Skin*> worn = Worn(a);
  ASSERT_EQ(worn.size(), 2u) << "the pirate entry of the character has two points";
  // The worn props are the character's own objects, so they are matched to the lookup's props by
  // name and not by pointer. With three props and two points, `king[0]` is the one left out.
  EXPECT_EQ(worn[0]->sceneObject()->name(), viking[0]->sceneObject()->name());
  EXPECT_EQ(worn[1]->sceneObject()->name(), viking[1]->sceneObject()->name());

  // and a skin without an entry on the character, or without props, shows nothing
  CharacterSkinHandler* h = Handler(a);
  // The King still has two props in the lookup, so after this erase the missing entry on the
  // character is the sole reason that nothing is worn. The Pirate props must come off all the
  // same.
  h->skinData.erase(h->skinData.begin() + h->GetSkinToSpawnIndex(SkinType::King));
  GameEvents::SelectSkinEvent.Send(6, SkinType::King);
  EXPECT_TRUE(Worn(a).empty());
  EXPECT_TRUE(lookup->GetPropsForSkin(static_cast<SkinType>(42)).empty());
}

TEST_F(SkinTest, DissolveExtraPartLetsLoosePropsFallAndEndsSkinChanges) {
  Ground();
  AlienProfile* a = Wearer(SkinType::Magician);
  std::vector<Skin*> worn = Worn(a);
  ASSERT_EQ(worn.size(), 3u);
  Skin* hat = worn[0];
  ASSERT_FALSE(hat->nonSkinnedBodyParts.empty());
  RigidBody* hatBody = hat->nonSkinnedBodyParts[0].get();
  // A kinematic body is not moved by gravity or contacts, so the hat follows the head. The five
  // steps below confirm this before the props are let loose.
  EXPECT_TRUE(hatBody->isKinematic);
  float hatY = hat->transform()->position().y;
  Step(5);
  EXPECT_NEAR(hat->transform()->position().y, hatY, 1e-3f) << "worn, the hat stays on the head";

  Handler(a)->DissolveExtraPart();
  // The body is released within the call itself; no step has run yet. Only then can the wait below
  // let gravity pull the hat down.
  EXPECT_FALSE(hatBody->isKinematic);
  Seconds(1.5f);
  EXPECT_LT(hat->transform()->position().y, hatY - 0.5f) << "the loose hat fell off";
  GameEvents::SelectSkinEvent.Send(6, SkinType::King);
  // The comparison is between pointers in order, so the same objects must still be worn, not
  // merely as many of them. Loose props would otherwise be switched off in mid-fall.
  EXPECT_EQ(Worn(a), worn) << "after its props were let loose the character ignores skin changes";
  EXPECT_TRUE(hat->sceneObject()->activeSelf());
}

TEST_F(SkinTest, HeadDissolvingLetsThePropsLoose) {
  AlienProfile* a = Wearer(SkinType::King);
  a->FreezeInPlace(false);
  // The test never calls `DissolveExtraPart` itself, so the flag can be set only by the acid
  // working its way to the head during this wait.
  Seconds(1.2f);
  EXPECT_TRUE(Handler(a)->_isPlayerDead) << "the head's dissolver lets the props go";
}

TEST_F(SkinTest, TheLookupKeepsTheFirstRecordOfATypeAndWarnsOfDuplicates) {
  SkinsPropsData* data = lookup->skinsPropsData.get();
  std::vector<SkinsProps> saved = data->skinsPropsArray;
  SkinsProps duplicate;
  duplicate.skinType = SkinType::Viking;
  // The duplicate carries no props and comes last. If a later record replaced an earlier one, the
  // Viking would end up with 0 props instead of 2.
  data->skinsPropsArray.push_back(duplicate);
  // The capture has to exist before the rebuild, since the warning is logged while the lookup is
  // being built.
  LogCapture log;
  lookup->BuildSkinPropsLookup();
  data->skinsPropsArray = saved;
  EXPECT_EQ(lookup->GetPropsForSkin(SkinType::Viking).size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Duplicate SkinType found in SkinsPropsData: Viking"), 1);
}

TEST_F(SkinTest, UnlockAndSaveStoresOneUnderTheUniqueId) {
  SkinsData* viking = Resources::Load<SkinsData>("Data/Skin_Viking");
  ASSERT_NE(viking, nullptr);
  EXPECT_EQ(viking->skinType, SkinType::Viking);
  EXPECT_EQ(Store::GetInt(viking->uniqueId, 0), 0);
  viking->UnlockAndSave();
  EXPECT_EQ(Store::GetInt(viking->uniqueId, 0), 1);
}

TEST_F(SkinTest, MeshEnablerShowsAGrowingPrefix) {
  SceneObject* o = SceneObject::Create("Enabler");
  auto* enabler = o->AddComponent<MeshEnabler>();
  enabler->enablingOffset = 2;
  std::vector<SceneObject*> items;
  for (int i = 0; i < 8; ++i) {
    items.push_back(SceneObject::Create("Item"));
    // The items start switched off, so the count can rise only through `EnableItems`.
    items.back()->SetActive(false);
    enabler->objectsList.emplace_back(items.back());
  }
  auto shown = [&] {
    int n = 0;
    for (SceneObject* i : items) n += i->activeSelf();
    return n;
  };
  // With eight items and an offset of 2, the first two calls show two more items each. Further
  // calls leave the count at 4, so repeated calls are harmless.
  for (int expected : {2, 4, 4, 4}) {
    enabler->EnableItems();
    EXPECT_EQ(shown(), expected);
  }
}

TEST_F(SkinTest, MaterialSwitcherAndSkinnedMeshUpdater) {
  AlienProfile* a = SpawnAlien();
  SkinnedMeshRenderer* mesh = a->bodyMesh[0].get();
  Material* before = mesh->sharedMaterial();
  auto* switcher = a->sceneObject()->AddComponent<MaterialSwitcher>();
  switcher->mesh = mesh;
  switcher->matToSwitchTo = a->frozenMat;
  switcher->SetTheFlag(true);
  switcher->SwitchMaterial();
  EXPECT_EQ(mesh->sharedMaterial(), before) << "kept while keepSameMat is set";
  switcher->SetTheFlag(false);
  switcher->SwitchMaterial();
  EXPECT_EQ(mesh->sharedMaterial(), a->frozenMat.get());

  // A mesh bound to another copy's bones moves onto this copy's bones of the same names.
  AlienProfile* other = SpawnAlien({3, 0, 0});
  SkinnedMeshRenderer* source = other->bodyMesh[0].get();
  // The three slots cover a named bone, an empty slot and the root of the character. The empty
  // slot must stay in place: a skinned mesh refers to its bones by index, so dropping it would
  // shift the bones after it.
  source->SetBones({other->affectedBone.get(), nullptr, other->transform()});
  SceneObject* holder = a->sceneObject();
  auto* updater = holder->AddComponent<SkinnedMeshUpdater>();
  updater->original = source;
  updater->UpdateMe();
  // `UpdateMe` works on the first skinned renderer found under its own object, so the test looks
  // up the same one. It takes over the mesh of `original` as well as the bones.
  SkinnedMeshRenderer* first = holder->GetComponentsInChildren<SkinnedMeshRenderer>()[0];
  ASSERT_EQ(first->bones.size(), 3u);
  EXPECT_EQ(first->bones[0].get(), a->affectedBone.get());
  EXPECT_EQ(first->bones[1].get(), nullptr);
  EXPECT_EQ(first->bones[2].get(), a->transform());
  EXPECT_EQ(first->sharedMesh.get(), source->sharedMesh.get());
}

}  // namespace
}  // namespace ragdoll_test
