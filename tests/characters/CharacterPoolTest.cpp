// The character pool: markers become characters with their baked differences re-applied.
#include <gtest/gtest.h>

#include "characters/CharacterPool.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RendererComponent.h"

using namespace engine;
using namespace Torvik::Smackaroo::Scripts::Pooling;

namespace PoolTest {

// Registered with its names so that a whole-number override can be stored in an enumeration
// member: 1 becomes Angry.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
SMK_ENUM(Mood, "Tests.Mood", Calm, Angry, Sleepy)

struct Limb {
  // A record nested in Traits both as a list element and as a single member. The default label
  // tells an element that was constructed from one that was merely zeroed.
  SMK_RECORD(Limb)
 public:
  std::string label = "limb";
  Ref<Transform> bone;
};

// The test subject for baked differences: its members cover numbers, flags, an enumeration, text,
// a vector, references, lists and a nested record, so one component can exercise the conversions
// and the member paths.
class Traits : public Behaviour {
  SMK_CLASS(Traits, Behaviour)
 public:
  int count = 0;
  float speed = 1;
  bool brave = false;
  Mood mood = Mood::Calm;
  std::string title;
  Vec3 offset;
  Ref<Transform> lookTarget;
  Ref<SceneObject> buddy;
  std::vector<Limb> limbs;
  std::vector<Ref<Transform>> bones;
  std::vector<int> scores;
  Limb main;
  // Counts the OnCreated calls, which shows when a copy comes alive. It is not among the
  // registered fields below.
  int created = 0;
  void OnCreated() override { ++created; }
};

// A component kind with no enabled flag.
class Plain : public Component {
  SMK_CLASS(Plain, Component)
 public:
  int value = 0;
};

SMK_REGISTER(Limb, "Tests.Limb") {
  SMK_FIELD(label);
  SMK_FIELD(bone);
}
SMK_REGISTER(Traits, "Tests.Traits") {
  SMK_FIELD(count);
  SMK_FIELD(speed);
  SMK_FIELD(brave);
  SMK_FIELD(mood);
  SMK_FIELD(title);
  SMK_FIELD(offset);
  SMK_FIELD(lookTarget);
  SMK_FIELD(buddy);
  SMK_FIELD(limbs);
  // Registered as an array while limbs and scores are registered as lists; the resize test needs
  // both forms.
  SMK_ARRAY(bones);
  SMK_FIELD(scores);
  SMK_FIELD(main);
}
SMK_REGISTER(Plain, "Tests.Plain") { SMK_FIELD(value); }

}  // namespace PoolTest

using namespace PoolTest;

class CharacterPoolTest : public ::testing::Test {
 protected:
  // The world is one shared instance, so it is emptied on both sides of a test to keep objects
  // from leaking into the next one.
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }

  // A character template: root with Traits; children Head, Arm (with Hand), Arm (with Finger).
  SceneObject* MakeCharacter() {
    auto root = std::make_unique<SceneObject>();
    root->SetName("Alien");
    SceneObject* raw = root.get();
    // The template lives in the asset scene, apart from the level. The raw pointer was taken
    // beforehand because ownership passes to the world here.
    World::Get().AdoptRoot(World::Get().assetScene(), std::move(root));
    raw->AddComponent<Traits>();
    SceneObject* head = SceneObject::Create("Head", raw->transform());
    // Two components of the same type on one object, so that records have to tell them apart by
    // index 0 and 1.
    head->AddComponent<Plain>();
    head->AddComponent<Plain>();
    SceneObject* arm1 = SceneObject::Create("Arm", raw->transform());
    SceneObject::Create("Hand", arm1->transform());
    // Shares its name with the previous child on purpose: the path "Arm" is ambiguous, while
    // "Arm/Hand" and "Arm/Finger" are not.
    SceneObject* arm2 = SceneObject::Create("Arm", raw->transform());
    SceneObject::Create("Finger", arm2->transform());
    return raw;
  }

  // An inactive level with one marker per call.
  SceneObject* level = nullptr;
  // The first call creates the level and leaves it inactive, so copies built under it do not get
  // OnCreated until a test activates the level. The pointer is kept between calls, so a test that
  // resets the world midway must also clear it.
  CharacterSpawn* AddMarker(SceneObject* tmpl, const std::string& name = "Spawn") {
    if (!level) {
      level = SceneObject::Create("Level");
      level->SetActive(false);
    }
    SceneObject* m = SceneObject::Create(name, level->transform());
    auto* s = m->AddComponent<CharacterSpawn>();
    s->sourcePrefab = tmpl;
    return s;
  }
  // Needs a marker whose copy has been built; Spawned is followed without a check.
  static Traits* TraitsOf(CharacterSpawn* s) { return s->Spawned->GetComponent<Traits>(); }
};

// The placement moves from the marker to the copy: the marker's (3, 0, 1) becomes zero and the
// copy takes (3, 0, 1) under it, so the character stands where the marker stood.
TEST_F(CharacterPoolTest, BuildPlacesCopyAtMarkerAndActivatesOnlyAtTheEnd) {
  SceneObject* tmpl = MakeCharacter();
  CharacterSpawn* s = AddMarker(tmpl);
  s->transform()->SetLocalPosition({3, 0, 1});
  s->rootName = "Bob";
  CharacterPool::BuildLevel(level);
  ASSERT_TRUE(s->Spawned);
  SceneObject* copy = s->Spawned.get();
  EXPECT_EQ(copy->name(), "Bob");
  EXPECT_EQ(copy->transform()->parent(), s->transform());
  EXPECT_EQ(s->transform()->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(copy->transform()->localPosition(), Vec3(3, 0, 1));
  // Records that the marker's placement has been taken over. A second build that read the marker's
  // position again would find zero and put the copy at the origin.
  EXPECT_TRUE(s->rootTrsBaked);
  EXPECT_EQ(TraitsOf(s)->created, 0) << "the level is still inactive";
  level->SetActive(true);
  EXPECT_EQ(TraitsOf(s)->created, 1);

  // a second build of the same marker places the copy the same way
  CharacterPool::ReleaseLevel(level);
  // A frame passes between the release and the rebuild, so the second build belongs to a later
  // frame than the release.
  World::Get().Frame(0.016f);
  CharacterPool::BuildLevel(level);
  EXPECT_EQ(s->Spawned->transform()->localPosition(), Vec3(3, 0, 1));
}

TEST_F(CharacterPoolTest, MarkerWithoutTemplateYieldsNothingAndSkipsLaterStages) {
  CharacterSpawn* s = AddMarker(nullptr);
  // The empty records give later stages something to work on. Without a copy they must be passed
  // over, and silently, as the empty log shows.
  s->arraySizes.push_back({});
  s->backReferences.push_back({});
  LogCapture log;
  CharacterPool::BuildLevel(level);
  EXPECT_FALSE(s->Spawned);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CharacterPoolTest, FirstOfTwoSameNamedChildrenOwnsThePathButGrandchildrenStayReachable) {
  SceneObject* tmpl = MakeCharacter();
  CharacterSpawn* s = AddMarker(tmpl);
  CharacterPool::Build(s);
  SceneObject* copy = s->Spawned.get();
  // Resolve takes only a path, so it answers from the map built last. The map must be built for
  // the copy in question before any path is looked up.
  CharacterPool::BuildPathMap(copy);
  EXPECT_EQ(CharacterPool::Resolve("Arm"), copy->transform()->GetChild(1));
  // Paths are looked up whole. "Arm" belongs to child 1, the first of that name, yet "Arm/Finger"
  // leads under child 2, because no other object has that full path.
  ASSERT_NE(CharacterPool::Resolve("Arm/Finger"), nullptr);
  EXPECT_EQ(CharacterPool::Resolve("Arm/Finger")->parent(), copy->transform()->GetChild(2));
  EXPECT_EQ(CharacterPool::Resolve("Arm/Hand")->parent(), copy->transform()->GetChild(1));
  // The empty path stands for the copy's root, which is how records address components on the root
  // itself.
  EXPECT_EQ(CharacterPool::Resolve(""), copy->transform());
  EXPECT_EQ(CharacterPool::Resolve("Nope"), nullptr);
}

TEST_F(CharacterPoolTest, RemovalsResolveAllRecordsBeforeDestroyingAny) {
  SceneObject* tmpl = MakeCharacter();
  CharacterSpawn* s = AddMarker(tmpl);
  // Indexes count the components as they were before any removal. If index 0 were destroyed before
  // index 1 was looked up, only one Plain would be left, index 1 would match nothing, and that
  // component would survive.
  s->removedComponents.push_back({"Head", "Plain", 0});
  s->removedComponents.push_back({"Head", "Plain", 1});
  s->removedObjects.push_back({"Arm/Hand"});
  CharacterPool::BuildLevel(level);
  SceneObject* head = s->Spawned->transform()->Find("Head")->sceneObject();
  EXPECT_EQ(head->GetComponent<Plain>(), nullptr);
  EXPECT_EQ(s->Spawned->transform()->GetChild(1)->childCount(), 0);
  EXPECT_EQ(tmpl->transform()->GetChild(1)->childCount(), 1) << "the template is untouched";
}

TEST_F(CharacterPoolTest, OverlappingRemovedObjectRecordsRemoveEachObjectOnce) {
  // The same object twice, or an object and its descendant (either way round): every record is
  // resolved before anything is removed, and what an earlier removal took is skipped.
  // The template's children: Head, Arm (Hand), Arm (Finger).
  struct Case {
    std::vector<std::string> paths;
    // Names alone cannot say which Arm is left, so handLeft settles it: Hand sits under the first
    // Arm only.
    std::vector<std::string> children;  // of the copy's root afterwards
    bool handLeft;
  } cases[] = {
      {{"Head", "Head"}, {"Arm", "Arm"}, true},
      {{"Arm", "Arm/Hand"}, {"Head", "Arm"}, false},
      {{"Arm/Hand", "Arm"}, {"Head", "Arm"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paths[0] + " + " + c.paths[1]);
    // Each case needs a fresh world. The level pointer is cleared with it, since it refers to an
    // object of the world just reset and AddMarker would otherwise reuse it.
    SetUp();
    level = nullptr;
    CharacterSpawn* s = AddMarker(MakeCharacter());
    for (const std::string& p : c.paths) s->removedObjects.push_back({p});
    // In the last two cases the first Arm is gone, so "Arm" has to lead to the second one, the
    // parent of Finger. Layer 5 arriving there shows that the paths are mapped anew after the
    // removals.
    BakedOverride later;  // a later stage finds the paths of what is left
    later.path = "Arm";
    later.prop = "m_Layer";
    later.i = 5;
    s->overrides.push_back(later);
    LogCapture log;
    CharacterPool::BuildLevel(level);
    ASSERT_TRUE(s->Spawned);
    EXPECT_TRUE(log.Entries().empty());
    Transform* root = s->Spawned->transform();
    std::vector<std::string> children;
    for (int i = 0; i < root->childCount(); ++i) children.push_back(root->GetChild(i)->sceneObject()->name());
    EXPECT_EQ(children, c.children);
    EXPECT_EQ(root->Find("Arm/Hand") != nullptr, c.handLeft);
    ASSERT_NE(root->Find("Arm"), nullptr);
    EXPECT_EQ(root->Find("Arm")->sceneObject()->layer(), 5);
  }
}

TEST_F(CharacterPoolTest, AdditionsAndComponentStatesCopyTheTemplateComponentsState) {
  SceneObject* tmpl = MakeCharacter();
  SceneObject* holder = SceneObject::Create("BakedHolder");
  // The holder only stores component state to copy from; being inactive, it keeps its components
  // from coming alive in the test.
  holder->SetActive(false);
  auto* addedTmpl = holder->AddComponent<Plain>();
  addedTmpl->value = 42;
  auto* stateTmpl = holder->AddComponent<Traits>();
  stateTmpl->count = 7;
  stateTmpl->title = "Chief";
  // Points outside the character on purpose: the state copy has to carry the reference over as it
  // is.
  stateTmpl->lookTarget = holder->transform();

  CharacterSpawn* s = AddMarker(tmpl);
  s->addedComponents.push_back({"Arm/Hand", "Plain", addedTmpl});
  // A path that leads nowhere costs only its own record; the state record below is still applied.
  s->addedComponents.push_back({"Missing/Path", "Plain", addedTmpl});
  s->componentStates.push_back({"", "Traits", 0, stateTmpl});
  CharacterPool::BuildLevel(level);
  auto* added = s->Spawned->transform()->Find("Arm/Hand")->sceneObject()->GetComponent<Plain>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->value, 42);
  Traits* t = TraitsOf(s);
  EXPECT_EQ(t->count, 7);
  EXPECT_EQ(t->title, "Chief");
  EXPECT_EQ(t->lookTarget.get(), holder->transform()) << "references survive the state copy";
}

// An attachment names the parent path, the level object, its local position, rotation and scale,
// and its sibling index. An index past the end is limited: with Head and the two Arms already
// there, 99 puts the badge at index 3.
TEST_F(CharacterPoolTest, AttachmentsHangLevelObjectsAndReleaseGivesThemBack) {
  SceneObject* tmpl = MakeCharacter();
  CharacterSpawn* s = AddMarker(tmpl);
  SceneObject* hat = SceneObject::Create("Hat", level->transform());
  SceneObject* badge = SceneObject::Create("Badge", level->transform());
  s->attachments.push_back({"Head", hat->transform(), {0, 1, 0}, Quat::Identity(), {2, 2, 2}, 0});
  s->attachments.push_back({"", badge->transform(), {}, Quat::Identity(), {1, 1, 1}, 99});
  CharacterPool::BuildLevel(level);
  EXPECT_EQ(hat->transform()->parent()->sceneObject()->name(), "Head");
  EXPECT_EQ(hat->transform()->localScale(), Vec3(2, 2, 2));
  Transform* root = s->Spawned->transform();
  EXPECT_EQ(root->GetChild(root->childCount() - 1), badge->transform()) << "large sibling index keeps it last";

  // Attached objects belong to the level, so the release has to move them out of the copy or they
  // would go with it. They end up under the marker, not under the level root where they were
  // created.
  CharacterPool::ReleaseLevel(level);
  EXPECT_FALSE(s->Spawned);
  EXPECT_EQ(hat->transform()->parent(), s->transform());
  World::Get().Frame(0.016f);
  EXPECT_TRUE(Ref<SceneObject>(hat)) << "attached level objects survive the release";
  CharacterPool::ReleaseLevel(level);  // a second release does nothing
  EXPECT_EQ(hat->transform()->parent(), s->transform());
}

// Shrinking keeps the leading elements and growing appends default ones: limbs a, b, c cut to 1
// leaves a; the empty bones become three empty references; scores 1, 2 grown to 4 become 1, 2, 0,
// 0.
TEST_F(CharacterPoolTest, ArraySizesResizeListsAndArraysBothWays) {
  SceneObject* tmpl = MakeCharacter();
  Traits* tt = tmpl->GetComponent<Traits>();
  tt->limbs = {Limb{"a", {}}, Limb{"b", {}}, Limb{"c", {}}};
  tt->scores = {1, 2};
  CharacterSpawn* s = AddMarker(tmpl);
  s->arraySizes.push_back({{}, "", "Traits", 0, "limbs", 1});
  s->arraySizes.push_back({{}, "", "Traits", 0, "bones", 3});
  s->arraySizes.push_back({{}, "", "Traits", 0, "scores", 4});
  s->arraySizes.push_back({{}, "", "Traits", 0, "count", 4});  // not a list: ignored
  CharacterPool::BuildLevel(level);
  Traits* t = TraitsOf(s);
  ASSERT_EQ(t->limbs.size(), 1u);
  EXPECT_EQ(t->limbs[0].label, "a");
  ASSERT_EQ(t->bones.size(), 3u);
  EXPECT_FALSE(t->bones[2]);
  EXPECT_EQ(t->scores, (std::vector<int>{1, 2, 0, 0}));

  // ResizeByPath works on a component directly, without a marker or a level. It answers false for
  // a negative size, an empty path, an unknown member or a path through a plain value, and does
  // not throw.
  Traits probe;
  EXPECT_TRUE(CharacterPool::ResizeByPath(&probe, "limbs", 2));
  EXPECT_EQ(probe.limbs[1].label, "limb") << "new list elements are constructed";
  EXPECT_FALSE(CharacterPool::ResizeByPath(&probe, "limbs", -1));
  EXPECT_FALSE(CharacterPool::ResizeByPath(&probe, "", 1));
  EXPECT_FALSE(CharacterPool::ResizeByPath(&probe, "nope", 1));
  EXPECT_FALSE(CharacterPool::ResizeByPath(&probe, "offset.x", 1)) << "value types are not walked into";
}

// A's record points into B, whose marker comes after it, so references can be wired only once
// every character of the level has its copy.
TEST_F(CharacterPoolTest, BackReferencesWireAcrossCharactersBuiltLater) {
  SceneObject* tmpl = MakeCharacter();
  // Gives the copies three empty slots, which makes index 1 a valid element and index 5 one past
  // the range.
  tmpl->GetComponent<Traits>()->bones = {{}, {}, {}};
  CharacterSpawn* a = AddMarker(tmpl, "A");
  CharacterSpawn* b = AddMarker(tmpl, "B");
  BakedBackReference toB;
  toB.ownerType = "Traits";
  toB.field = "lookTarget";
  toB.targetPath = "Head";
  toB.targetType = "Transform";
  // Names the marker whose copy holds the target; with no marker the target path is looked up in
  // the owner's own copy. The owner path stays empty, so the owner is the Traits on A's root.
  toB.targetSpawn = b;
  a->backReferences.push_back(toB);
  BakedBackReference buddy = toB;  // a transform coerced to the scene object member
  buddy.field = "buddy";
  a->backReferences.push_back(buddy);
  BakedBackReference elem = toB;
  // List elements are addressed as the member, then "Array", then "data[n]", with n counted from
  // zero.
  elem.field = "bones.Array.data[1]";
  elem.targetSpawn = nullptr;  // inside the own copy
  a->backReferences.push_back(elem);
  BakedBackReference nested = elem;
  nested.field = "main.bone";
  a->backReferences.push_back(nested);
  BakedBackReference outOfRange = elem;
  // Wiring does not grow a list. The record is dropped with one warning, and the list keeps its
  // three elements.
  outOfRange.field = "bones.Array.data[5]";
  a->backReferences.push_back(outOfRange);

  LogCapture log;
  CharacterPool::BuildLevel(level);
  Traits* ta = TraitsOf(a);
  Transform* bHead = b->Spawned->transform()->Find("Head");
  Transform* aHead = a->Spawned->transform()->Find("Head");
  EXPECT_EQ(ta->lookTarget.get(), bHead);
  EXPECT_EQ(ta->buddy.get(), bHead->sceneObject());
  EXPECT_EQ(ta->bones[1].get(), aHead);
  EXPECT_EQ(ta->main.bone.get(), aHead);
  EXPECT_EQ(ta->bones.size(), 3u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "CharacterPool: could not rebind Traits.bones.Array.data[5] -> 'Head'"), 1);
}

TEST_F(CharacterPoolTest, ParseIndexAndSetByPathEdges) {
  // The index is the number between an opening and a later closing bracket. Missing, empty or
  // reversed brackets and non-digits give -1, which cannot be mistaken for a valid index.
  struct Case {
    const char* seg;
    int expected;
  } cases[] = {{"data[2]", 2}, {"data[10]", 10}, {"data[]", -1}, {"data]2[", -1}, {"data[x]", -1}, {"data", -1}};
  for (auto& c : cases) EXPECT_EQ(CharacterPool::ParseIndex(c.seg), c.expected) << c.seg;
  Traits t;
  EXPECT_FALSE(CharacterPool::SetByPath(nullptr, "lookTarget", nullptr));
  EXPECT_FALSE(CharacterPool::SetByPath(&t, "", nullptr));
  EXPECT_FALSE(CharacterPool::SetByPath(&t, "missing", nullptr));
  EXPECT_FALSE(CharacterPool::SetByPath(&t, "lookTarget.x", nullptr)) << "a none value is not walked into";
  // A path that cannot be followed returns false, but a member that is found and cannot hold the
  // object throws. Callers have to handle both outcomes.
  EXPECT_THROW(CharacterPool::SetByPath(&t, "count", t.transform()), std::invalid_argument);
}

TEST_F(CharacterPoolTest, FailuresAreContainedPerStageAndLogged) {
  SceneObject* tmpl = MakeCharacter();
  CharacterSpawn* s = AddMarker(tmpl);
  // The failing override is placed first, so the value 5 from the second one proves that the stage
  // went on. A missing member is handled within the one override, unlike an exception that leaves
  // it.
  BakedOverride bad;
  bad.type = "Traits";
  bad.prop = "nothingHere";
  bad.kind = OverrideKind::Int;
  s->overrides.push_back(bad);
  BakedOverride good;
  good.type = "Traits";
  good.prop = "count";
  good.kind = OverrideKind::Int;
  good.i = 5;
  s->overrides.push_back(good);
  LogCapture log;
  CharacterPool::BuildLevel(level);
  EXPECT_EQ(log.Count(LogLevel::Warning, "CharacterPool: no member 'nothingHere' on Traits at '' -- override dropped."), 1);
  EXPECT_EQ(TraitsOf(s)->count, 5) << "the build goes on after a missing member";
}

TEST_F(CharacterPoolTest, AStageThatThrowsEndsOnlyThatStageAndIsLoggedAsAnError) {
  // An override that escapes its own guard (a reference stored through a member path into a
  // text member) ends the "overrides" stage for this marker; the later stages still run.
  SceneObject* tmpl = MakeCharacter();
  CharacterSpawn* s = AddMarker(tmpl);
  SceneObject* hat = SceneObject::Create("Hat", level->transform());
  BakedOverride bad;
  bad.type = "Traits";
  // The path is valid but ends in a text member, so storing a transform there throws instead of
  // reporting a missing member.
  bad.prop = "main.label";
  bad.kind = OverrideKind::ObjectRef;
  bad.o = hat->transform();
  s->overrides.push_back(bad);
  // Valid by itself; it stays unapplied only because it follows the failing override in the same
  // stage.
  BakedOverride skipped;
  skipped.type = "Traits";
  skipped.prop = "count";
  skipped.kind = OverrideKind::Int;
  skipped.i = 5;
  s->overrides.push_back(skipped);
  s->attachments.push_back({"Head", hat->transform(), {}, Quat::Identity(), {1, 1, 1}, 0});
  LogCapture log;
  CharacterPool::BuildLevel(level);
  ASSERT_TRUE(s->Spawned);
  const std::string head = "CharacterPool: 'overrides' failed on Spawn: Object of type 'Transform' cannot be converted";
  EXPECT_EQ(log.Count(LogLevel::Error, head), 1);
  // Count matches part of a message, so the same entry is found once by its start and once by its
  // closing stage line.
  EXPECT_EQ(log.Count(LogLevel::Error, "\n  at CharacterPool.Stage(overrides)"), 1);
  for (const LogEntry& e : log.Entries()) {
    if (e.level != LogLevel::Error) continue;
    EXPECT_EQ(e.context, "Spawn") << "the marker is the context";
  }
  EXPECT_EQ(TraitsOf(s)->count, 0) << "the rest of the failed stage is skipped";
  EXPECT_EQ(hat->transform()->parent()->sceneObject()->name(), "Head") << "the next stage ran";
}

// Stage must contain anything thrown, including types that do not derive from std::exception. One
// that escaped would end the build for the markers that follow.
TEST_F(CharacterPoolTest, StageContainsEveryThrowWithTheSameLine) {
  CharacterSpawn* s = AddMarker(MakeCharacter(), "Marker");
  struct NotAStdException {};
  LogCapture log;
  bool after = false;
  CharacterPool::Stage(s, "probe", [](CharacterSpawn*) { throw std::runtime_error("boom"); });
  CharacterPool::Stage(s, "probe", [](CharacterSpawn*) { throw NotAStdException{}; });
  CharacterPool::Stage(s, "probe", [](CharacterSpawn*) { throw 7; });
  CharacterPool::Stage(s, "next", [&](CharacterSpawn*) { after = true; });
  EXPECT_TRUE(after);
  std::vector<LogEntry> errors;
  for (const LogEntry& e : log.Entries())
    if (e.level == LogLevel::Error) errors.push_back(e);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].message, "CharacterPool: 'probe' failed on Marker: boom\n  at CharacterPool.Stage(probe)");
  // Only the standard exception brings a text of its own, so for the other two just the start and
  // the end of the message are checked.
  for (const LogEntry& e : errors) {
    EXPECT_EQ(e.message.rfind("CharacterPool: 'probe' failed on Marker: ", 0), 0u) << e.message;
    EXPECT_TRUE(e.message.ends_with("\n  at CharacterPool.Stage(probe)")) << e.message;
    EXPECT_EQ(e.context, "Marker");
  }
}

// ---- baked overrides

class OverrideTest : public CharacterPoolTest {
 protected:
  // Both point into the single copy built in SetUp and are valid until the world is reset.
  Traits* t = nullptr;
  SceneObject* copy = nullptr;
  void SetUp() override {
    CharacterPoolTest::SetUp();
    CharacterSpawn* s = AddMarker(MakeCharacter());
    // Apply takes only the override and no character, so it works on the copy built last. Building
    // here is what gives the paths in these tests their meaning.
    CharacterPool::Build(s);
    copy = s->Spawned.get();
    t = copy->GetComponent<Traits>();
  }
  // The path stays empty, so the override addresses the Traits on the copy's root. The kind
  // decides whether f or i is read.
  static BakedOverride Ov(const std::string& prop, OverrideKind kind, float f = 0, int i = 0) {
    BakedOverride ov;
    ov.type = "Traits";
    ov.prop = prop;
    ov.kind = kind;
    ov.f = f;
    ov.i = i;
    return ov;
  }
};

TEST_F(OverrideTest, ValuesConvertByKindAndMemberType) {
  struct Case {
    float f;
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A value
    // beyond the range of int is limited, so 1e20 gives INT_MAX.
    int expected;
  } rounding[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {1e20f, INT_MAX}};
  for (auto& c : rounding) {
    CharacterPool::Apply(Ov("count", OverrideKind::Float, c.f));
    EXPECT_EQ(t->count, c.expected) << c.f;
  }
  CharacterPool::Apply(Ov("brave", OverrideKind::Int, 0, 1));
  EXPECT_TRUE(t->brave);
  CharacterPool::Apply(Ov("mood", OverrideKind::Int, 0, 1));
  EXPECT_EQ(t->mood, Mood::Angry);
  CharacterPool::Apply(Ov("speed", OverrideKind::Int, 0, 3));
  EXPECT_EQ(t->speed, 3.0f);
  CharacterPool::Apply(Ov("speed", OverrideKind::Float, 0.5f));
  EXPECT_EQ(t->speed, 0.5f);
  BakedOverride str = Ov("title", OverrideKind::String);
  str.s = "Mayor";
  CharacterPool::Apply(str);
  EXPECT_EQ(t->title, "Mayor");
  BakedOverride vec = Ov("offset", OverrideKind::Vector);
  // Overrides carry four components; a Vec3 member takes the first three and the 4 is dropped.
  vec.v = {1, 2, 3, 4};
  CharacterPool::Apply(vec);
  EXPECT_EQ(t->offset, Vec3(1, 2, 3));
}

TEST_F(OverrideTest, WrongValueForAMemberLogsTheFailedStoreAndGoesOn) {
  LogCapture log;
  // Apply is called without a surrounding Stage here, so the conversion failure has to be caught
  // inside it: one warning, and the text stays empty.
  CharacterPool::Apply(Ov("title", OverrideKind::Float, 1.5f));
  EXPECT_EQ(log.Count(LogLevel::Warning, "CharacterPool: failed to set Traits.title at ''"), 1);
  EXPECT_EQ(t->title, "");
}

TEST_F(OverrideTest, MemberPathsCarryOnlyReferences) {
  Transform* head = copy->transform()->Find("Head");
  LogCapture log;
  // A dotted name is a member path. Only object references are stored through one; a number is
  // dropped before the member is even looked at, hence no warning.
  BakedOverride f = Ov("main.label", OverrideKind::Float, 1);
  CharacterPool::Apply(f);
  EXPECT_TRUE(log.Entries().empty()) << "non-reference member paths are dropped silently";
  BakedOverride r = Ov("main.bone", OverrideKind::ObjectRef);
  r.o = head;
  CharacterPool::Apply(r);
  EXPECT_EQ(t->main.bone.get(), head);
  BakedOverride missing = r;
  // For a reference, a path that cannot be followed is reported, unlike the dropped number above.
  missing.prop = "main.nothing";
  CharacterPool::Apply(missing);
  EXPECT_EQ(log.Count(LogLevel::Warning, "CharacterPool: could not set nested 'main.nothing' on Traits at ''"), 1);
}

TEST_F(OverrideTest, ObjectAndTransformMembersAndEnabledFlags) {
  // An empty type addresses the scene object itself instead of one of its components.
  BakedOverride layer;
  layer.path = "Head";
  layer.prop = "m_Layer";
  layer.i = 9;
  CharacterPool::Apply(layer);
  EXPECT_EQ(copy->transform()->Find("Head")->sceneObject()->layer(), 9);
  BakedOverride tag = layer;
  tag.prop = "m_TagString";
  // A tag the engine does not know leaves the object with the tag it had.
  tag.s = "NoSuchTag";
  CharacterPool::Apply(tag);  // refused quietly
  EXPECT_EQ(copy->transform()->Find("Head")->sceneObject()->tag(), "Untagged");
  BakedOverride pos;
  pos.path = "Head";
  pos.type = "Transform";
  pos.prop = "localPosition";
  pos.v = {0, 2, 0, 0};
  CharacterPool::Apply(pos);
  EXPECT_EQ(copy->transform()->Find("Head")->localPosition(), Vec3(0, 2, 0));

  BakedOverride off = Ov("m_Enabled", OverrideKind::Int, 0, 0);
  CharacterPool::Apply(off);
  EXPECT_FALSE(t->enabled());
  BakedOverride plainOff = off;
  plainOff.path = "Head";
  plainOff.type = "Plain";
  CharacterPool::Apply(plainOff);  // no enabled flag: nothing happens
  EXPECT_TRUE(copy->transform()->Find("Head")->sceneObject()->GetComponent<Plain>()->enabled());
}

TEST_F(OverrideTest, BuiltinRowsSetObjectsTransformsAnimatorsBodiesAndRenderers) {
  Material red, blue, green;
  auto controller = std::make_unique<AnimatorController>();
  auto avatar = std::make_unique<Avatar>();
  SceneObject* head = copy->transform()->Find("Head")->sceneObject();
  auto* rend = head->AddComponent<MeshRenderer>();
  rend->sharedMaterials = {Ref<Material>(&red), Ref<Material>(&blue)};
  auto* player = copy->AddComponent<AnimationPlayer>();
  auto* body = copy->AddComponent<RigidBody>();
  auto* box = head->AddComponent<BoxCollider>();
  auto row = [](const std::string& path, const std::string& type, const std::string& prop, OverrideKind kind) {
    BakedOverride ov;
    ov.path = path;
    ov.type = type;
    ov.prop = prop;
    ov.kind = kind;
    return ov;
  };
  // elem picks the material slot and is 0 for members that are not lists.
  auto obj = [&](const std::string& path, const std::string& type, const std::string& prop, Object* o, int elem = 0) {
    BakedOverride ov = row(path, type, prop, OverrideKind::ObjectRef);
    ov.o = o;
    ov.elem = elem;
    CharacterPool::Apply(ov);
  };
  // Sets both numbers, so a row can show which one its kind reads: Float reads f, while Int and
  // Bool read i.
  auto num = [&](const std::string& path, const std::string& type, const std::string& prop, OverrideKind kind,
                 float f, int i = 0) {
    BakedOverride ov = row(path, type, prop, kind);
    ov.f = f;
    ov.i = i;
    CharacterPool::Apply(ov);
  };
  LogCapture log;

  // material slots: one slot of the list; out of range changes nothing; a non-material stores none
  obj("Head", "MeshRenderer", "m_Materials", &green, 1);
  EXPECT_EQ(rend->sharedMaterials, (std::vector<Ref<Material>>{&red, &green}));
  // The renderer has slots 0 and 1; slot 2 does not exist, and the list is not extended for it.
  obj("Head", "MeshRenderer", "m_Materials", &blue, 2);
  EXPECT_EQ(rend->sharedMaterials, (std::vector<Ref<Material>>{&red, &green}));
  // An object of the wrong kind empties the slot instead of leaving the old material in place.
  obj("Head", "MeshRenderer", "m_Materials", head->transform(), 0);
  EXPECT_FALSE(rend->sharedMaterials[0]);
  obj("Head", "Plain", "m_Materials", &blue, 0);  // not a renderer: nothing
  // The single-material member is slot 0 of the same list, so this refills the slot just emptied.
  obj("Head", "MeshRenderer", "sharedMaterial", &blue);
  EXPECT_EQ(rend->sharedMaterials[0].get(), &blue);

  // animator: controller, avatar (none for the wrong kind of asset), root motion
  obj("", "AnimationPlayer", "m_Controller", controller.get());
  EXPECT_EQ(player->controller.get(), controller.get());
  obj("", "AnimationPlayer", "m_Avatar", avatar.get());
  EXPECT_EQ(player->avatar.get(), avatar.get());
  // A controller is no avatar, so the avatar set above is cleared and not kept; the controller
  // member treats a material the same way below.
  obj("", "AnimationPlayer", "m_Avatar", controller.get());
  EXPECT_FALSE(player->avatar);
  obj("", "AnimationPlayer", "m_Controller", &red);
  EXPECT_FALSE(player->controller);
  num("", "AnimationPlayer", "m_ApplyRootMotion", OverrideKind::Bool, 0, 1);
  EXPECT_TRUE(player->applyRootMotion);

  // renderer numbers: the shadow mode is an engine enumeration and takes the number of either kind
  struct ModeCase {
    OverrideKind kind;
    float f;
    int i;
    ShadowCastingMode expected;
  } modes[] = {{OverrideKind::Int, 0, 0, ShadowCastingMode::Off},
               {OverrideKind::Float, 3, 0, ShadowCastingMode::ShadowsOnly},
               {OverrideKind::Float, 1.5f, 0, ShadowCastingMode::TwoSided},
               {OverrideKind::Int, 0, 1, ShadowCastingMode::On}};
  for (const ModeCase& m : modes) {
    num("Head", "MeshRenderer", "shadowCastingMode", m.kind, m.f, m.i);
    EXPECT_EQ(rend->shadowCastingMode, m.expected) << m.f << " " << m.i;
  }
  // A flag can be read from a float as well: 0 clears it, and the 1 for isKinematic below sets it.
  num("Head", "MeshRenderer", "receiveShadows", OverrideKind::Float, 0);
  EXPECT_FALSE(rend->receiveShadows);
  num("Head", "MeshRenderer", "sortingOrder", OverrideKind::Int, 0, 4);
  EXPECT_EQ(rend->sortingOrder, 4);

  // bodies and colliders: number and flag readings of either kind
  num("", "RigidBody", "drag", OverrideKind::Int, 0, 3);
  EXPECT_EQ(body->drag, 3.0f);
  num("", "RigidBody", "mass", OverrideKind::Float, 2.5f);
  EXPECT_EQ(body->mass, 2.5f);
  num("", "RigidBody", "isKinematic", OverrideKind::Float, 1);
  EXPECT_TRUE(body->isKinematic);
  BakedOverride size = row("Head", "BoxCollider", "size", OverrideKind::Vector);
  size.v = {1, 2, 3, 0};
  CharacterPool::Apply(size);
  EXPECT_EQ(box->size, Vec3(1, 2, 3));
  num("Head", "BoxCollider", "isTrigger", OverrideKind::Bool, 0, 1);
  EXPECT_TRUE(box->isTrigger);
  num("Head", "BoxCollider", "m_Enabled", OverrideKind::Int, 0, 0);
  EXPECT_FALSE(box->enabled());

  // the scene object and its transform: sibling order, active flag, name
  num("Head", "Transform", "m_RootOrder", OverrideKind::Int, 0, 2);
  // Moving Head from place 0 to 2 makes the order Arm, Arm, Head. The rename check below relies on
  // this when it looks at children 0 and 1.
  EXPECT_EQ(head->transform()->GetSiblingIndex(), 2);
  num("Head", "", "m_IsActive", OverrideKind::Int, 0, 0);
  EXPECT_FALSE(head->activeSelf());
  BakedOverride name = row("Arm", "", "m_Name", OverrideKind::String);
  name.s = "Limb";
  // The path "Arm" still belongs to the first of the two, which is now child 0, so only that one
  // is renamed.
  CharacterPool::Apply(name);
  EXPECT_EQ(copy->transform()->GetChild(0)->sceneObject()->name(), "Limb");
  EXPECT_EQ(copy->transform()->GetChild(1)->sceneObject()->name(), "Arm") << "only the one owning the path";

  // Even the rows that changed nothing or cleared a member must not log. The message reads entry 0
  // only when the check fails, so an empty log is not indexed.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
}
