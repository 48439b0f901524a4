// Name bubbles: who carries the label and wears the skin, the label text, what weapons do to
// the bubble, and a bubble without a character.
#include "characters/BubbleProfile.h"
#include "characters/CharacterPool.h"
#include "characters/DamageReceiverForNameLabel.h"
#include "characters/NameBubble.h"
#include "characters/NameLabelManager.h"
#include "core/PrefsData.h"
#include "engine/core/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/routines/Invoke.h"
#include "tests/shop/SkinFixture.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Components::BubbleProfile;
using Torvik::Smackaroo::Scripts::Components::DamageReceiverForNameLabel;
using Torvik::Smackaroo::Scripts::Components::NameBubble;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Managers::NameLabelManager;

class LabelTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    SceneObject* cam = SceneObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 1.6f, -6});
    camera = cam->AddComponent<Camera>();
    PlayerPrefsHandler::CurrentSkinType = SkinType::Viking;
  }

  static void Label(const std::string& title, const std::string& name) {
    PrefsData::SelectedTitle = title;
    PrefsData::SelectedPunchingName = name;
  }

  // A level root with a name-label manager and `n` characters; activated as a level is.
  NameLabelManager* Level(int n, bool specific = false, int index = 0) {
    SceneObject* root = SceneObject::Create("Level");
    root->SetActive(false);
    auto* m = root->AddComponent<NameLabelManager>();
    m->isToShowLabelOnSpecificCharacter = specific;
    m->characterIndexForLabel = index;
    SceneObject* tmpl = Resources::LoadTemplate("Characters/Alien");
    characters.clear();
    for (int i = 0; i < n; ++i) {
      SceneObject* c = Instantiate(tmpl, root->transform());
      c->transform()->SetLocalPositionAndRotation({i * 1.5f - 1.5f, 0, 0}, Quat::Euler(0, 180, 0));
      characters.push_back(c->GetComponent<AlienProfile>());
    }
    root->SetActive(true);
    Step(2);
    return m;
  }
  // The index of each character carrying the bubble / wearing the skin.
  std::vector<int> Carriers() const {
    std::vector<int> out;
    for (size_t i = 0; i < characters.size(); ++i)
      if (characters[i]->GetComponent<NameBubble>()->bubbleObject) out.push_back(static_cast<int>(i));
    return out;
  }
  std::vector<int> Wearers() const {
    std::vector<int> out;
    for (size_t i = 0; i < characters.size(); ++i)
      if (!Worn(characters[i]).empty()) out.push_back(static_cast<int>(i));
    return out;
  }
  static BubbleProfile* BubbleOf(AlienProfile* a) { return a->GetComponent<NameBubble>()->bubbleObject.get(); }
  static std::pair<std::string, std::string> Faces(BubbleProfile* b) {
    return {b->bubbleText->GetText(), b->backBubbleText->GetText()};
  }

  Camera* camera = nullptr;
  std::vector<AlienProfile*> characters;
};

TEST_F(LabelTest, WithoutANameNoBubbleIsShownButTheSkinIsStillWorn) {
  Label("Your", "None");
  NameLabelManager* m = Level(3);
  EXPECT_EQ(m->_labels.size(), 3u) << "one entry per character, found in the level";
  EXPECT_EQ(m->_charactersSkins.size(), 3u);
  EXPECT_TRUE(Carriers().empty());
  EXPECT_EQ(Wearers().size(), 1u);

  Label("Your", "");
  Level(3);
  EXPECT_TRUE(Carriers().empty()) << "an empty name is no name either";
}

TEST_F(LabelTest, OneCharacterCarriesTheBubbleAndOneWearsTheSkin) {
  Label("Your", "Bob");
  Level(3);
  ASSERT_EQ(Carriers().size(), 1u);
  EXPECT_EQ(Wearers().size(), 1u);
  AlienProfile* carrier = characters[static_cast<size_t>(Carriers()[0])];
  BubbleProfile* bubble = BubbleOf(carrier);
  EXPECT_EQ(Faces(bubble), std::make_pair(std::string("Your Bob"), std::string("Your Bob")));
  EXPECT_EQ(bubble->transform()->parent(), carrier->transform());
  // Over the head (an outer character's bubble may step sideways to keep inside the screen).
  const Vec3 spawn = carrier->GetComponent<NameBubble>()->bubbleSpawnPosition;
  EXPECT_FLOAT_EQ(bubble->transform()->localPosition().y, spawn.y);
  EXPECT_NEAR(bubble->transform()->localPosition().z, spawn.z, 1e-4f);
  EXPECT_EQ(bubble->damager->alienProfile.get(), carrier);
  EXPECT_EQ(carrier->allRb.back().get(), bubble->bubbleRigidbody.get()) << "the bubble goes free with the body";
  Seconds(0.3f);
  Vec3 away = (bubble->transform()->position() - camera->transform()->position()).Normalized();
  EXPECT_GT(Vec3::Dot(bubble->transform()->forward(), away), 0.999f) << "the front faces the camera";

  // specific character, out of range, and every level played (random again)
  struct Case {
    int index;
    bool allPlayed;
    std::vector<int> expected;  // empty: nobody; {-1}: somebody
  };
  for (const Case& c : {Case{1, false, {1}}, Case{5, false, {}}, Case{5, true, {-1}}}) {
    PlayerPrefsHandler::IsAllLevelPlayed = c.allPlayed;
    Level(3, true, c.index);
    if (c.expected.empty()) {
      EXPECT_TRUE(Carriers().empty()) << c.index;
      EXPECT_TRUE(Wearers().empty()) << c.index;
    } else if (c.expected[0] < 0) {
      EXPECT_EQ(Carriers().size(), 1u);
      EXPECT_EQ(Wearers().size(), 1u);
    } else {
      EXPECT_EQ(Carriers(), c.expected);
      EXPECT_EQ(Wearers(), c.expected);
    }
  }
  PlayerPrefsHandler::IsAllLevelPlayed = false;

  SceneObject* root = SceneObject::Create("Quiet");
  root->SetActive(false);
  root->AddComponent<NameLabelManager>()->doNotShowAnyLabel = true;
  AlienProfile* lone = Instantiate(Resources::LoadTemplate("Characters/Alien"), root->transform())->GetComponent<AlienProfile>();
  root->SetActive(true);
  Step(2);
  EXPECT_EQ(BubbleOf(lone), nullptr);
  EXPECT_TRUE(Worn(lone).empty()) << "doNotShowAnyLabel: neither bubble nor skin";
}

TEST_F(LabelTest, TheBubbleFollowsLabelChanges) {
  Label("Your", "Bob");
  Level(1);
  BubbleProfile* bubble = BubbleOf(characters[0]);
  ASSERT_NE(bubble, nullptr);
  // title, name -> both faces, shown
  struct Case {
    const char* title;
    const char* name;
    const char* text;
    bool shown;
  };
  for (const Case& c : {Case{"My", "Bob", "My Bob", true}, Case{"None", "Bob", "Bob", true},
                        Case{"Your", "None", "Bob", false}, Case{"Your", "Ann", "Your Ann", true}}) {
    Label(c.title, c.name);
    GameEvents::OnLabelUpdated.Send();
    EXPECT_EQ(bubble->sceneObject()->activeSelf(), c.shown) << c.title << " " << c.name;
    EXPECT_EQ(Faces(bubble), std::make_pair(std::string(c.text), std::string(c.text))) << c.title << " " << c.name;
    if (c.shown) {
      EXPECT_TRUE(IsInvoking(bubble, "LookAtCamera")) << "shown again, it faces the camera again";
    }
  }
}

TEST_F(LabelTest, AHangingBubbleKeepsInsideTheScreensSides) {
  // A narrow phone screen: the outer characters' bubbles would stand past its edges.
  const int wasWidth = engine::Screen::width, wasHeight = engine::Screen::height;
  engine::Screen::width = 390;
  engine::Screen::height = 844;
  Label("Your", "Maximilian");
  struct Case {
    int carrier;  // at x -1.5, 0, 1.5
    bool moves;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.carrier);
    Level(3, true, c.carrier);
    BubbleProfile* bubble = BubbleOf(characters[static_cast<size_t>(c.carrier)]);
    ASSERT_NE(bubble, nullptr);
    Transform* balloon = bubble->transform()->Find("Balloon");
    ASSERT_NE(balloon, nullptr);
    Seconds(0.3f);
    const Vec3 spawn = characters[static_cast<size_t>(c.carrier)]->GetComponent<NameBubble>()->bubbleSpawnPosition;
    const float half = balloon->lossyScale().x * 0.5f;
    const float left = camera->WorldToScreenPoint(balloon->position() - Vec3{half, 0, 0}).x;
    const float right = camera->WorldToScreenPoint(balloon->position() + Vec3{half, 0, 0}).x;
    EXPECT_GE(left, 0) << "inside the left edge";
    EXPECT_LE(right, engine::Screen::width) << "inside the right edge";
    EXPECT_NEAR(bubble->transform()->localPosition().y, spawn.y, 1e-3f) << "at its height";
    EXPECT_EQ((bubble->transform()->localPosition() - spawn).Length() > 0.01f, c.moves);
    if (!c.moves) continue;
    // A wider screen has room: the bubble goes back over the head.
    engine::Screen::width = 1080;
    Step();
    EXPECT_NEAR((bubble->transform()->localPosition() - spawn).Length(), 0, 1e-3f);
    engine::Screen::width = 390;
    Step();
    // Knocked free, it is left to the physics.
    bubble->bubbleRigidbody->SetKinematic(false);
    bubble->bubbleRigidbody->useGravity = false;
    Step();
    bubble->transform()->SetLocalPosition(spawn);
    Step();
    EXPECT_NEAR((bubble->transform()->localPosition() - spawn).Length(), 0, 0.05f) << "a free bubble is not pulled in";
  }
  engine::Screen::width = wasWidth;
  engine::Screen::height = wasHeight;
}

TEST_F(LabelTest, ABubbleFacesALevelsOwnCameraToo) {
  // A level's camera carries no MainCamera tag: the bubble finds the camera that draws it.
  camera->sceneObject()->SetTag("Untagged");
  Label("Your", "Bob");
  Level(1);
  BubbleProfile* bubble = BubbleOf(characters[0]);
  ASSERT_NE(bubble, nullptr);
  bubble->transform()->SetRotation(Quat::Euler(0, 90, 0));
  Seconds(0.3f);
  Vec3 away = (bubble->transform()->position() - camera->transform()->position()).Normalized();
  EXPECT_GT(Vec3::Dot(bubble->transform()->forward(), away), 0.999f) << "the front faces the camera";
}

TEST_F(LabelTest, APunchKnocksOnlyTheBubbleOff) {
  Ground();
  Label("Your", "Bob");
  Level(1);
  AlienProfile* carrier = characters[0];
  BubbleProfile* bubble = BubbleOf(carrier);
  Vec3 start = bubble->transform()->position();
  bubble->damager->Hit({0, 0.2f, 0.8f});
  EXPECT_FALSE(bubble->bubbleRigidbody->isKinematic);
  Seconds(0.3f);
  EXPECT_GT(Vec3::Distance(bubble->transform()->position(), start), 0.3f) << "the bubble flies off";
  EXPECT_FALSE(carrier->IsKilled()) << "its character stays standing";
  EXPECT_TRUE(record.hits.empty());
  EXPECT_FALSE(IsInvoking(bubble, "LookAtCamera")) << "a free bubble stops facing the camera for good";
  EXPECT_TRUE(Playing("ObjectHit"));
}

TEST_F(LabelTest, FreezerAndAcidOnTheBubbleReachItsCharacter) {
  Label("Your", "Bob");
  Level(2, true, 0);
  AlienProfile* iced = characters[0];
  DamageReceiverForNameLabel* d = BubbleOf(iced)->damager.get();
  EXPECT_EQ(d->Freeze(), iced->sceneObject()) << "freezing the bubble freezes its character";
  EXPECT_TRUE(iced->isFrozen());
  EXPECT_EQ(d->Freeze(), nullptr);
  EXPECT_TRUE(iced->IsKilled()) << "a second freeze shatters the character";

  Level(2, true, 1);
  AlienProfile* acid = characters[1];
  d = BubbleOf(acid)->damager.get();
  d->ApplyAcid();
  EXPECT_TRUE(d->IsDissolved);
  EXPECT_EQ(d->Freeze(), nullptr) << "a dissolved bubble does not freeze";
  Seconds(1.1f);
  EXPECT_TRUE(acid->IsKilled());
  EXPECT_EQ(record.Count(acid->lookTarget.get()), 1);
}

// Whichever way the labelled character goes down (knocked over, shattered after the freezer,
// dissolved by the acid), the bubble goes free, falls to the ground and stops facing the camera.
TEST_F(LabelTest, TheBubbleFallsWithItsCharacter) {
  Ground();
  Label("Your", "Bob");
  struct Case {
    const char* how;
    void (*takeDown)(AlienProfile*);
  };
  const Case cases[] = {
      {"knocked over", [](AlienProfile* a) { Part(a, "Spine")->Hit({0, 0, 1}); }},
      {"shattered", [](AlienProfile* a) {
         a->FreezeInPlace(true);
         a->BreakItCompletely();
       }},
      {"dissolved", [](AlienProfile* a) { a->FreezeInPlace(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Level(1);
    AlienProfile* carrier = characters[0];
    BubbleProfile* bubble = BubbleOf(carrier);
    c.takeDown(carrier);
    Seconds(AlienProfile::kAcidDelay + 2);
    ASSERT_TRUE(carrier->IsKilled());
    EXPECT_FALSE(bubble->bubbleRigidbody->isKinematic);
    EXPECT_LT(bubble->transform()->position().y, 1.0f) << "fallen";
    EXPECT_GT(bubble->transform()->position().y, -0.2f) << "onto the ground, not through it";
    EXPECT_FALSE(IsInvoking(bubble, "LookAtCamera"));
    DestroyImmediate(carrier->transform()->parent()->sceneObject());
  }
  // the character's own freeze marks the bubble's receiver too, and a frozen character's
  // bubble stays where it is until the character goes down
  Level(1);
  characters[0]->FreezeInPlace(true);
  Seconds(1);
  EXPECT_TRUE(BubbleOf(characters[0])->damager->IsFreezing);
  EXPECT_TRUE(BubbleOf(characters[0])->bubbleRigidbody->isKinematic);
}

// A bubble whose NameBubble has no character is shown but not initialised; freezing, acid and
// breaking on it only affect the bubble (they used to reach for the missing character).
TEST_F(LabelTest, ABubbleWithoutACharacterTakesWeaponsHarmlessly) {
  Label("Your", "Bob");
  SceneObject* holder = SceneObject::Create("Holder");
  holder->SetActive(false);
  auto* nb = holder->AddComponent<NameBubble>();
  nb->bubbleProfile = Resources::LoadTemplate("Characters/NameBubble")->GetComponent<BubbleProfile>();
  nb->bubbleSpawnPosition = {0, 2, 0};
  holder->SetActive(true);
  nb->ActivateNameLabel(nullptr);
  Step(2);
  BubbleProfile* bubble = nb->bubbleObject.get();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->sceneObject()->activeInHierarchy());
  EXPECT_FALSE(IsInvoking(bubble, "LookAtCamera"));
  EXPECT_EQ(bubble->bubbleText->GetText(), "") << "its text comes with the next label update";
  DamageReceiverForNameLabel* d = bubble->damager.get();
  EXPECT_EQ(d->alienProfile.get(), nullptr);
  EXPECT_EQ(d->Freeze(), nullptr);
  EXPECT_EQ(d->Freeze(), nullptr);  // the second freeze would break the character
  d->ApplyAcid();
  d->DissolveTheItem();
  d->BreakTheAlien();
  EXPECT_TRUE(d->IsFreezing);
  EXPECT_TRUE(d->IsDissolved);
  GameEvents::OnLabelUpdated.Send();
  EXPECT_EQ(bubble->bubbleText->GetText(), "Your Bob");
  EXPECT_TRUE(record.hits.empty());
}

// The bubble takes rays only where its balloon shows: a ray past the balloon's oval, beside
// its middle or by a corner of the box round it, goes on to whatever is behind.
TEST_F(LabelTest, TheBubbleTakesRaysOnlyWhereItsBalloonShows) {
  SceneObject* bubble = Instantiate(Resources::LoadTemplate("Characters/NameBubble"), Vec3{0, 2, 0}, Quat::Identity());
  Transform* balloon = bubble->transform()->Find("Balloon");
  ASSERT_NE(balloon, nullptr);
  const Vec3 half = balloon->lossyScale() * 0.5f;  // the oval's half axes
  Step();
  struct Case {
    float x, y;  // in halves of the oval's axes, from its middle
    bool hits;
  } cases[] = {{0, 0, true}, {0.6f, 0.5f, true}, {0.86f, 0.8f, false}, {0, 1.05f, false}, {1.05f, 0, false}};
  for (const Case& c : cases) {
    const Vec3 at = balloon->position() + Vec3{c.x * half.x, c.y * half.y, 0};
    RaycastHit hit;
    const bool met = Physics::Raycast(Ray(at + Vec3{0, 0, -3}, {0, 0, 1}), 6, ~0u, hit) &&
                     hit.collider->sceneObject() == bubble;
    EXPECT_EQ(met, c.hits) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace ragdoll_test

namespace ragdoll_test {
namespace {

// The game's own level: built from its baked template as the level flow builds it, its first
// character carries the bubble and wears the equipped skin.
TEST_F(LabelTest, ThePlayerCharacterLevelDressesItsFirstCharacter) {
  Label("Your", "Bob");
  Resources::SetRoot(std::filesystem::path(SMK_ASSETS_DIR) / "Resources");
  lookup->skinsPropsData = Resources::Load<SkinsPropsData>("Data/SkinsPropsData");  // the new root's
  lookup->BuildSkinPropsLookup();
  SceneObject* tmpl = Resources::LoadTemplate("NewLevels/Characters_PlayerCharacter");
  ASSERT_NE(tmpl, nullptr);
  SceneObject* holder = SceneObject::Create("Holder");
  holder->SetActive(false);
  SceneObject* level = Instantiate(tmpl, holder->transform());
  Torvik::Smackaroo::Scripts::Pooling::CharacterPool::BuildLevel(level);
  // what the level itself dresses its characters in (a hat, say), before the skin is put on
  std::vector<std::vector<Skin*>> ownProps;
  for (AlienProfile* a : level->GetComponentsInChildren<AlienProfile>(true)) ownProps.push_back(Worn(a));
  holder->SetActive(true);
  Step(2);
  std::vector<AlienProfile*> found = level->GetComponentsInChildren<AlienProfile>();
  ASSERT_EQ(found.size(), 2u);
  ASSERT_EQ(ownProps.size(), 2u);
  EXPECT_EQ(found[0]->name(), "PlayerOne");
  ASSERT_NE(BubbleOf(found[0]), nullptr);
  EXPECT_EQ(Faces(BubbleOf(found[0])).first, "Your Bob");
  EXPECT_EQ(Worn(found[0]).size(), lookup->GetPropsForSkin(SkinType::Viking).size());
  EXPECT_EQ(BubbleOf(found[1]), nullptr);
  EXPECT_EQ(Worn(found[1]), ownProps[1]) << "the other character keeps what its level gave it";
  for (Skin* own : ownProps[0]) EXPECT_FALSE(own->sceneObject()->activeSelf()) << "the wearer took its own props off";
}

}  // namespace
}  // namespace ragdoll_test
