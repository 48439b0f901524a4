// The level baker round trip: an authored level, baked into markers and records, written as a
// document, read back and built through the character pool, equals the authored level object by
// object and field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "characters/CharacterPool.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/Resources.h"
#include "tools/level_baker/Baker.h"
#include "tools/level_baker/DocumentWriter.h"
#include "tools/level_baker/TemplateNames.h"

using namespace engine;
using namespace smk::tools;
using namespace Torvik::Smackaroo::Scripts::Pooling;
namespace fs = std::filesystem;

namespace BakerTest {

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
SMK_ENUM(Mood, "BakerTests.Mood", Calm, Angry, Sleepy)

struct Limb {
  SMK_RECORD(Limb)
 public:
  std::string label = "limb";
  float weight = 1;
};

class Body : public Behaviour {
  SMK_CLASS(Body, Behaviour)
 public:
  int count = 0;
  float speed = 1;
  bool brave = false;
  Mood mood = Mood::Calm;
  std::string title;
  Vec3 offset;
  Color tint = Color::White();
  Ref<Transform> lookTarget;
  Ref<SceneObject> prop;
  std::vector<Ref<Transform>> bones;
  std::vector<Limb> limbs;
};

class Part : public Behaviour {
  SMK_CLASS(Part, Behaviour)
 public:
  int value = 0;
  Ref<Body> owner;
};

SMK_REGISTER(Limb, "BakerTests.Limb") {
  SMK_FIELD(label);
  SMK_FIELD(weight);
}
SMK_REGISTER(Body, "BakerTests.Body") {
  SMK_FIELD(count);
  SMK_FIELD(speed);
  SMK_FIELD(brave);
  SMK_FIELD(mood);
  SMK_FIELD(title);
  SMK_FIELD(offset);
  SMK_FIELD(tint);
  SMK_FIELD(lookTarget);
  SMK_FIELD(prop);
  SMK_FIELD(bones);
  SMK_FIELD(limbs);
}
SMK_REGISTER(Part, "BakerTests.Part") {
  SMK_FIELD(value);
  SMK_FIELD(owner);
}

}  // namespace BakerTest

using namespace BakerTest;

class LevelBakerTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    World::Get().Reset();
    dir = fs::temp_directory_path() / ("smk_baker_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Resources/Characters");
  }
  void TearDown() override {
    World::Get().Reset();
    Resources::Clear();
    fs::remove_all(dir);
  }

  static void WriteJson(const fs::path& p, const nlohmann::json& j) { std::ofstream(p) << j.dump(1); }

  // Character template: root (Body) with Hips/Spine/Head, two arms, a tail; parts carry Part.
  SceneObject* MakeTemplate() {
    auto root = std::make_unique<SceneObject>();
    root->SetName("Alien");
    SceneObject* r = root.get();
    World::Get().AdoptRoot(World::Get().assetScene(), std::move(root));
    auto* body = r->AddComponent<Body>();
    SceneObject* hips = SceneObject::Create("Hips", r->transform());
    SceneObject* spine = SceneObject::Create("Spine", hips->transform());
    SceneObject* head = SceneObject::Create("Head", spine->transform());
    head->transform()->SetLocalPosition({0, 0.5f, 0});
    SceneObject* armL = SceneObject::Create("ArmL", spine->transform());
    SceneObject* armR = SceneObject::Create("ArmR", spine->transform());
    SceneObject* tail = SceneObject::Create("Tail", hips->transform());
    for (SceneObject* p : {hips, spine, head, armL, armR, tail}) {
      auto* part = p->AddComponent<Part>();
      part->owner = body;
    }
    armR->AddComponent<Part>()->value = 9;  // a second part of one class
    body->lookTarget = head->transform();
    body->bones = {hips->transform(), head->transform()};
    body->limbs = {Limb{"left", 1}, Limb{"right", 1}};
    body->SetEnabled(false);  // characters switch it on where they need it
    return r;
  }

  SceneObject* Parse(const fs::path& file, Scene* scene) {
    DocumentError err;
    auto table = ParseDocumentFile(file, &err);
    EXPECT_TRUE(table) << err.ToString();
    if (!table) return nullptr;
    auto roots = table->Instantiate(scene);
    return roots.empty() ? nullptr : roots[0];
  }
};

TEST_F(LevelBakerTest, BakedLevelBuildsBackIntoTheAuthoredLevel) {
  // 1. the character template, as a resource
  {
    SceneObject* t = MakeTemplate();
    DocumentWriter w(nullptr);
    WriteJson(dir / "Resources/Characters/Alien.template.json", w.Write({t}));
    ASSERT_TRUE(w.warnings.empty()) << w.warnings[0];
    DestroyImmediate(t);
  }
  Resources::SetRoot(dir / "Resources");
  TemplateNames names;
  names.Scan();
  SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
  ASSERT_NE(tmpl, nullptr);

  // 2. an authored level: two characters and level objects, edited the way a designer would
  Scene authoring("authoring", -1, false);
  {
    auto levelHolder = std::make_unique<SceneObject>();
    levelHolder->SetName("Level_Test");
    SceneObject* level = levelHolder.get();
    World::Get().AdoptRoot(&authoring, std::move(levelHolder));
    SceneObject* ground = SceneObject::Create("Ground", level->transform());
    ground->SetTag("Player");
    SceneObject* hat = SceneObject::Create("Hat", level->transform());
    hat->AddComponent<Part>()->value = 3;

    SceneObject* a = Instantiate(tmpl, level->transform());
    a->SetName("Bob");
    a->transform()->SetLocalPosition({2, 0, 5});
    a->AddComponent<AuthoredCharacter>()->source = tmpl;
    SceneObject* b = Instantiate(tmpl, level->transform());
    b->transform()->SetLocalPosition({-2, 0, 5});
    b->transform()->SetLocalEulerAngles({0, 90, 0});
    b->AddComponent<AuthoredCharacter>()->source = tmpl;

    auto* body = a->GetComponent<Body>();
    body->count = 4;                  // Int
    body->speed = 2.5f;               // Float
    body->brave = true;               // Bool
    body->mood = Mood::Sleepy;        // Int on an enum
    body->title = "Chief";            // String
    body->offset = {1, 2, 3};         // Vector
    body->prop = ground;              // ObjectRef to a level object
    Transform* bHead = b->transform()->Find("Hips/Spine/Head");
    body->lookTarget = bHead;         // back reference into a character built later
    Transform* aTail = a->transform()->Find("Hips/Tail");
    body->bones.push_back(aTail);     // array size + back reference inside the own copy

    Transform* aSpine = a->transform()->Find("Hips/Spine");
    aSpine->Find("ArmL")->SetLocalScale({1, 2, 1});  // transform override
    aSpine->Find("ArmL")->sceneObject()->SetLayer(4); // object overrides
    aSpine->Find("ArmL")->sceneObject()->SetTag("Player");
    aTail->sceneObject()->SetActive(false);
    SceneObject* armR = aSpine->Find("ArmR")->sceneObject();
    DestroyImmediate(armR->GetComponents<Part>()[1]);  // removed component
    DestroyImmediate(a->transform()->Find("Hips/Spine/Head")->sceneObject());  // removed object
    body->bones[1] = nullptr;         // ...whose reference is gone with it
    auto* added = aSpine->Find("ArmL")->sceneObject()->AddComponent<Part>();  // added component
    added->value = 11;
    added->owner = b->GetComponent<Body>();  // with a reference into the other character
    hat->transform()->SetParent(aSpine, false);  // attachment of a level object
    hat->transform()->SetLocalPosition({0, 0.7f, 0});
    hat->GetComponent<Part>()->owner = b->GetComponent<Body>();  // ...that refers into the other character

    // a level object that refers into both characters (a magnet listing the bodies it pulls)
    SceneObject* magnet = SceneObject::Create("Magnet", level->transform());
    auto* pull = magnet->AddComponent<Body>();
    pull->lookTarget = a->transform()->Find("Hips");
    pull->bones = {b->transform()->Find("Hips/Tail"), ground->transform(), a->transform()};
    pull->prop = b;

    auto* bBody = b->GetComponent<Body>();
    bBody->limbs[1].label = "hook";   // a record list change: whole component state...
    bBody->SetEnabled(true);          // ...with an enabled flag the state does not carry
    bBody->tint = {1, 0, 0, 1};
    bBody->bones[0] = b->transform()->Find("Hips/Tail");
    b->transform()->Find("Hips/Spine/ArmL")->sceneObject()->GetComponent<Part>()->SetEnabled(false);

    DocumentWriter w([&](const SceneObject* o) { return names.NameOf(o); });
    WriteJson(dir / "authored.level.json", w.Write({level}));
    ASSERT_TRUE(w.warnings.empty()) << w.warnings[0];
    DestroyImmediate(level);
  }

  // 3. bake one copy of the authored level and write the level template
  SceneObject* toBake = Parse(dir / "authored.level.json", &authoring);
  ASSERT_NE(toBake, nullptr);
  BakeReport report = BakeLevel(toBake);
  EXPECT_EQ(report.markers, 2);
  EXPECT_TRUE(report.warnings.empty()) << report.warnings[0];
  {
    DocumentWriter w([&](const SceneObject* o) { return names.NameOf(o); });
    WriteJson(dir / "Resources/Level_Test.template.json", w.Write({toBake}));
    ASSERT_TRUE(w.warnings.empty()) << w.warnings[0];
  }
  auto* spawnA = toBake->transform()->Find("Bob")->sceneObject()->GetComponent<CharacterSpawn>();
  ASSERT_NE(spawnA, nullptr);
  EXPECT_FALSE(spawnA->overrides.empty());
  EXPECT_FALSE(spawnA->removedComponents.empty());
  EXPECT_FALSE(spawnA->removedObjects.empty());
  EXPECT_FALSE(spawnA->addedComponents.empty());
  EXPECT_FALSE(spawnA->attachments.empty());
  EXPECT_FALSE(spawnA->arraySizes.empty());
  EXPECT_FALSE(spawnA->backReferences.empty());
  auto* spawnB = toBake->transform()->Find("Alien")->sceneObject()->GetComponent<CharacterSpawn>();
  ASSERT_NE(spawnB, nullptr);
  EXPECT_FALSE(spawnB->componentStates.empty());
  std::set<OverrideKind> kinds;
  for (auto& ov : spawnA->overrides) kinds.insert(ov.kind);
  EXPECT_EQ(kinds.size(), 6u) << "every override kind is used";

  // 4. read the baked template back, build it and compare with a fresh copy of the authored level
  SceneObject* authored = Parse(dir / "authored.level.json", &authoring);
  Scene game("game", -1, false);
  SceneObject* built = Parse(dir / "Resources/Level_Test.template.json", &game);
  ASSERT_NE(built, nullptr);
  LogCapture log;
  CharacterPool::BuildLevel(built);
  for (auto& e : log.Entries()) ADD_FAILURE() << "unexpected log: " << e.message;
  std::vector<std::string> diffs = CompareLevels(authored, built);
  for (auto& d : diffs) ADD_FAILURE() << d;
  EXPECT_TRUE(diffs.empty());
}

TEST_F(LevelBakerTest, ComparisonReportsADifference) {
  Scene s("s", -1, false);
  auto a = std::make_unique<SceneObject>();
  auto b = std::make_unique<SceneObject>();
  SceneObject* ra = a.get();
  SceneObject* rb = b.get();
  World::Get().AdoptRoot(&s, std::move(a));
  World::Get().AdoptRoot(&s, std::move(b));
  ra->AddComponent<Part>()->value = 1;
  rb->AddComponent<Part>()->value = 2;
  EXPECT_EQ(CompareLevels(ra, rb).size(), 1u);
}
