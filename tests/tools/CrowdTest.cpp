// The level author's crowd: the characters of a level differ in colours, hats and builds, keep
// what the level's own code gave them, come out the same on every run, and take ice, acid and
// dissolve materials that stand out from their ground.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "characters/AlienProfile.h"
#include "characters/CharacterSkinHandler.h"
#include "characters/Dissolver.h"
#include "characters/Skin.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "tools/level_author/Authoring.h"
#include "tools/level_author/Crowd.h"
#include "tools/level_author/Levels.h"

using namespace engine;
using namespace smk::tools::authoring;
using Torvik::Smackaroo::Scripts::Components::AlienProfile;
using Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler;
using Torvik::Smackaroo::Scripts::Components::Dissolver;
using Torvik::Smackaroo::Scripts::Components::Skin;
namespace fs = std::filesystem;

namespace {

// The world and the resources are shared by the whole process, so they are reset on both sides of
// a test. An assert that fails in `SetUp` keeps the test body from running, so no test works
// without project settings.
class CrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    ASSERT_TRUE(LoadProjectSettings(fs::path(SMK_ASSETS_DIR) / "ProjectSettings.json"));
    Resources::SetRoot(fs::path(SMK_ASSETS_DIR) / "Resources");
  }
  void TearDown() override {
    Resources::Clear();
    World::Get().Reset();
  }
};

// A missing path, a missing renderer and an empty material list all give null. The result stands
// for the first material slot only.
Material* MaterialOf(SceneObject* c, const std::string& path) {
  Transform* t = c->transform()->Find(path);
  if (!t) return nullptr;
  auto* r = t->sceneObject()->GetComponent<RendererComponent>();
  return r && !r->sharedMaterials.empty() ? r->sharedMaterials[0].get() : nullptr;
}

// What tells one character from another at a glance.
using CrowdLook = std::tuple<Material*, Material*, Material*, std::vector<std::string>, float, float>;
// Materials are compared by pointer and props by name, in the order they are worn. The x scales of
// the root and the spine stand for the build. A character without the spine mesh gets 0 instead of
// a crash.
CrowdLook LookOf(SceneObject* c) {
  std::vector<std::string> props;
  for (auto& s : c->GetComponent<CharacterSkinHandler>()->spawnedSkin)
    if (Skin* skin = s.get()) props.push_back(skin->sceneObject()->name());
  Transform* spine = c->transform()->Find("Model/Hips/Spine/SpineMesh");
  return {MaterialOf(c, "Model/Hips/Spine/SpineMesh"), MaterialOf(c, "Model/Hips/HipsMesh"),
          MaterialOf(c, "Model/Hips/Spine/Head/HeadMesh"), props, c->transform()->localScale().x,
          spine ? spine->localScale().x : 0};
}

// Only direct children of the level root are searched and the first one tagged `Ground` decides.
// Without one, the failure is recorded and white is returned so that the rest of the test can
// still run.
Color GroundOf(LevelBuilder& l) {
  Transform* root = l.root()->transform();
  for (int i = 0; i < root->childCount(); ++i) {
    SceneObject* o = root->GetChild(i)->sceneObject();
    if (o->CompareTag("Ground")) return o->GetComponent<RendererComponent>()->sharedMaterials[0]->color();
  }
  ADD_FAILURE() << l.name() << " has no ground";
  return Color::White();
}

// All of the prop's meshes and dissolvers have to be in the character's lists, as the very same
// objects. The final check is needed because a prop without meshes would pass both loops untested.
bool Worn(AlienProfile* p, Skin* s) {
  for (auto& m : s->skinnedMeshes) {
    bool found = false;
    for (auto& b : p->bodyMesh) found = found || b.get() == m.get();
    if (!found) return false;
  }
  for (auto& d : s->skinDissolvers) {
    bool found = false;
    for (auto& x : p->dissolve) found = found || x.get() == d.get();
    if (!found) return false;
  }
  return !s->skinnedMeshes.empty();
}

}  // namespace

TEST_F(CrowdTest, EveryLevelsCharactersDifferAndStandOutFromTheirGroundFrozenOrDissolving) {
  int hats = 0, characters = 0;
  // The set lives outside the level loop, so it counts the different shirts over all levels
  // together.
  std::set<Material*> shirts;
  for (const LevelEntry& entry : AllLevels()) {
    SCOPED_TRACE(entry.name);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, entry.name, kCharacterTemplate);
    entry.build(level);
    // The crowd is dressed after the level has been built, since it works on the characters
    // already placed and leaves alone what the level gave them.
    DressCrowd(level);
    const Color ground = GroundOf(level);
    std::map<CrowdLook, std::string> seen;
    for (SceneObject* c : level.characters()) {
      SCOPED_TRACE(c->name());
      ++characters;
      const CrowdLook look = LookOf(c);
      shirts.insert(std::get<0>(look));
      // `emplace` does not replace an existing key. For a look seen before, `it` points to the
      // earlier character, and the pair is allowed only if both names start with "Twin".
      if (auto [it, fresh] = seen.emplace(look, c->name()); !fresh) {
        EXPECT_TRUE(it->second.starts_with("Twin") && c->name().starts_with("Twin"))
            << c->name() << " looks just like " << it->second;
      }
      auto* profile = c->GetComponent<AlienProfile>();
      EXPECT_GE(ContrastRatio(profile->frozenMat->color(), ground), 3.0f) << "ice";
      EXPECT_GE(ContrastRatio(profile->venomMat->color(), ground), 3.0f) << "acid";
      for (Dissolver* d : c->GetComponentsInChildren<Dissolver>(true))
        EXPECT_GE(ContrastRatio(d->acidMat->color(), ground), 3.0f) << "dissolving " << d->sceneObject()->name();
      for (auto& s : c->GetComponent<CharacterSkinHandler>()->spawnedSkin) {
        ++hats;
        EXPECT_TRUE(Worn(profile, s.get())) << "ice and acid reach " << s->sceneObject()->name();
        EXPECT_TRUE(s->_alienProfile.get() == profile);
      }
    }
  }
  // The division is between integers: 7 characters give 3, so at least 4 props are needed.
  EXPECT_GT(hats, characters / 2) << "most characters wear something on their head";
  EXPECT_GE(shirts.size(), 8u) << "the shirts come in many colours";
}

TEST_F(CrowdTest, KeepsWhatTheLevelsCodeGaveItsCharactersAndIsTheSameOnEveryRun) {
  Material* blue = Resources::Load<Material>("Stage/PaintBlue");
  // The same steps run in two scenes. The results go out through the references, so the second run
  // overwrites `dressed` and `twin`; checks on the first run's characters have to come before it.
  auto build = [&](Scene& scene, std::vector<CrowdLook>& looks, SceneObject*& dressed, SceneObject*& twin) {
    LevelBuilder l(&scene, "Level_Crowd", kCharacterTemplate);
    l.Camera({0, 1.55f, -5.2f}, {4, 0, 0}, 50, Color::White());
    l.Ground({10, 0, 12}, "Stage/Snow", {0, 0, 2});
    dressed = l.Character({{-1.2f, 0, 0}, 180}, "Dressed");
    dressed->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    for (const char* part : {"Model/Hips/Spine/SpineMesh", "Model/Hips/Spine/UpperArm_L/UpperArm_LMesh"})
      dressed->transform()->Find(part)->sceneObject()->GetComponent<RendererComponent>()->SetSharedMaterials({Ref<Material>(blue)});
    SceneObject* a = l.Character({{0, 0, 0}, 180}, "A");
    twin = l.Character({{1.2f, 0, 0}, 180}, "B");
    // The twins are linked once both exist and before dressing, when the looks are handed out.
    SameLook(twin, a);
    DressCrowd(l);
    for (SceneObject* c : l.characters()) looks.push_back(LookOf(c));
  };
  Scene first("one", -1, false), second("two", -1, false);
  std::vector<CrowdLook> once, again;
  SceneObject *dressed = nullptr, *twin = nullptr;
  build(first, once, dressed, twin);
  EXPECT_EQ(MaterialOf(dressed, "Model/Hips/Spine/SpineMesh"), blue) << "its shirt stays the one its level gave it";
  EXPECT_EQ(MaterialOf(dressed, "Model/Hips/Spine/UpperArm_L/UpperArm_LMesh"), blue);
  EXPECT_EQ(dressed->transform()->localScale(), (Vec3{0.8f, 0.8f, 0.8f})) << "and so does its size";
  // The looks follow the order of creation: 0 is "Dressed", 1 is "A" and 2 is "B".
  EXPECT_EQ(once[1], once[2]) << "twins look alike";
  // on snow the ice and the acid are the deep ones
  auto* profile = twin->GetComponent<AlienProfile>();
  EXPECT_EQ(profile->frozenMat.get(), Resources::Load<Material>("Materials/IceDeep"));
  EXPECT_EQ(profile->venomMat.get(), Resources::Load<Material>("Materials/AcidDeep"));
  build(second, again, dressed, twin);
  // Materials are compared by pointer here, so both runs must pick the very same loaded materials,
  // not equal copies.
  EXPECT_EQ(once, again) << "the same level is dressed the same way every time";
}

TEST_F(CrowdTest, PicksTheIceAndAcidThatStandOutFromTheGround) {
  struct Case {
    Color ground;
    const char* ice;
    const char* acid;
  };
  // Brightness as the eye sees it decides, with green weighing most. A plain average of the
  // channels could not separate grass (about 0.43) from tiles (0.44), while their relative
  // luminance is about 0.27 against 0.14.
  const Case cases[] = {
      {{0.92f, 0.94f, 0.98f, 1}, "Materials/IceDeep", "Materials/AcidDeep"},  // snow
      {{0.36f, 0.62f, 0.3f, 1}, "Materials/IceDeep", "Materials/AcidDeep"},   // grass
      {{0.3f, 0.42f, 0.6f, 1}, "Materials/Ice", "Materials/Acid"},            // tiles
      {{0.24f, 0.28f, 0.4f, 1}, "Materials/Ice", "Materials/Acid"},           // night
  };
  for (const Case& c : cases) {
    const CoverMaterials cover = CoverFor(c.ground);
    EXPECT_EQ(cover.ice, c.ice);
    EXPECT_EQ(cover.acid, c.acid);
  }
  // In the usual contrast formula white on black gives (1 + 0.05) / (0 + 0.05) = 21, the highest
  // ratio there is. Swapping the colours must not change it, so callers may pass cover and ground
  // in either order.
  EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21.0f, 0.01f);
  EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0f, 0.01f);
}
