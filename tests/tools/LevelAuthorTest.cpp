// The level author: a level that could never be completed (no character, or one the player
// cannot aim at) is refused rather than written, and every stage is closed where its camera
// looks. AuthoredLevelsTest checks that the committed levels are what the author makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/data/ProjectSettingsLoader.h"
#include "engine/data/Resources.h"
#include "tools/level_author/Authoring.h"
#include "tools/level_author/Levels.h"

using namespace engine;
using namespace smk::tools;
using namespace smk::tools::authoring;
namespace fs = std::filesystem;

namespace {

// Runs a level's finishing checks: with `error` null the level must be accepted, else refused
// with a message that contains `error`.
void ExpectVerdict(const std::function<void()>& finish, const char* error) {
  // Only an AuthoringError counts as a refusal; any other exception leaves this function and fails
  // the test. In the handler the ASSERT has to come before the search, because find must not be
  // given a null pointer.
  try {
    finish();
    EXPECT_EQ(error, nullptr) << "accepted";
  } catch (const AuthoringError& e) {
    ASSERT_NE(error, nullptr) << e.what();
    EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
  }
}

class LevelAuthorTest : public ::testing::Test {
 protected:
  // The settings supply the layer names that the stages and tests look up, and the resource root
  // is where templates are found, so both are in place before any builder exists. A failed ASSERT
  // here makes the framework skip the test body, while TearDown still runs.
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

}  // namespace

TEST_F(LevelAuthorTest, RefusesLevelsThatCouldNeverBeCompleted) {
  struct Case {
    const char* what;
    void (*build)(LevelBuilder&);
    const char* error;
  };
  const Case cases[] = {
      {"no character",
       [](LevelBuilder& l) {
         l.Camera({0, 1.6f, -5}, {}, 50, Color::White());
         l.Ground({10, 0, 10}, "Stage/Grass");
       },
       "at least one character"},
      {"a character behind the camera",
       [](LevelBuilder& l) {
         l.Camera({0, 1.6f, -5}, {}, 50, Color::White());
         l.Character({{0, 0, -8}, 180});
       },
       "can be aimed at"},
      {"a character at the side, inside a tall phone's picture but not a narrow one's",
       [](LevelBuilder& l) {
         l.Camera({0, 2.6f, -6.4f}, {12, 0, 0}, 50, Color::White());
         l.Ground({12, 0, 20}, "Stage/Sand", {0, 0, 5});
         l.Character({{0, 0, 0}, 180});
         l.Character({{-2.0f, 0, 1.0f}, 180});
       },
       "can be aimed at from the level camera at 390x844"},
      {"a character hidden below the aim floor",
       [](LevelBuilder& l) {
         l.Camera({0, 6, -2}, {10, 0, 0}, 50, Color::White());
         l.Character({{0, 0, 1}, 180});
       },
       "can be aimed at"},
      {"no camera", [](LevelBuilder& l) { l.Character({{0, 0, 0}, 180}); }, "no level camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, "Level_Test", kCharacterTemplate);
    c.build(level);
    ExpectVerdict([&] { level.Finish(); }, c.error);
  }
}

TEST_F(LevelAuthorTest, RefusesAGroundDamageNoCharacterCanReach) {
  // A damaging strip acts only when a character's root touches it: one that no root reaches is
  // a piece of the level that can never do anything.
  struct Case {
    const char* what;
    engine::Vec3 strip;
    bool accepted;
  } cases[] = {
      {"beside the characters", {0, 0, 3}, false},
      {"under a character", {0.6f, 0, 1}, true},
  };
  // Both characters stand at z 1, at x -0.6 and 0.6. The first strip has its middle at z 3, well
  // behind them and between the two; the second lies exactly where the right-hand character
  // stands.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, "Level_Test", kCharacterTemplate);
    level.Camera({0, 1.6f, -5}, {}, 50, Color::White());
    level.Ground({10, 0, 10}, "Stage/Grass");
    level.Character({{-0.6f, 0, 1}, 180});
    level.Character({{0.6f, 0, 1}, 180});
    level.DamagingStrip("Spikes", c.strip, {1, 0.12f, 0.5f});
    // Written out instead of using ExpectVerdict because the message has to contain two things,
    // the piece's name and the component's.
    try {
      level.Finish();
      EXPECT_TRUE(c.accepted) << "accepted";
    } catch (const AuthoringError& e) {
      EXPECT_FALSE(c.accepted) << e.what();
      EXPECT_NE(std::string(e.what()).find("Spikes"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("GroundDamage"), std::string::npos) << e.what();
    }
  }
}

TEST_F(LevelAuthorTest, AStripActsWhenSomethingBringsAStandingCharacterOntoIt) {
  // A strip reacts only to a standing character's root: a tag that follows a knocked body and
  // puts whoever it touches somewhere, a ride on something that can be knocked about, and a
  // magnet dragging tagged bodies all bring one; a magnet pulling bare bodies does not (a body
  // that is down has switched its root off).
  using Build = std::function<void(LevelBuilder&, SceneObject* a, SceneObject* b)>;
  const Vec3 strip{0, 0, 3.5f}, onStrip{0, 0.12f, 3.5f}, offStrip{3.5f, 0.12f, 3.5f}, overStrip{0, 1, 3.5f};
  struct Case {
    const char* what;
    Vec3 a, b;  // where the two characters stand
    Build build;
    const char* error;  // null: accepted
  };
  const Case cases[] = {
      {"a tag on a body, landing on the strip", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject*) { l.Tag("Tag", a, {0.75f, 0.2f, 0}, l.Landing("L", onStrip)); },
       nullptr},
      {"a tag landing beside the strip", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject*) { l.Tag("Tag", a, {0.75f, 0.2f, 0}, l.Landing("L", offStrip)); },
       "GroundDamage can never act"},
      {"a tag landing high over the strip", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject*) { l.Tag("Tag", a, {0.75f, 0.2f, 0}, l.Landing("L", overStrip)); },
       "GroundDamage can never act"},
      {"a tag that holds the other character from the start", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject*) { l.Tag("Tag", a, {1.4f, 0.2f, 0.6f}, l.Landing("L", onStrip)); },
       "already holds Level_Test/Other"},
      {"a trigger where no root ever comes", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject*, SceneObject*) {
         SceneObject* zone = l.Block("Zone", nullptr, {-3, 0.5f, 4.5f}, {0.6f, 1, 0.6f}, {}, true);
         zone->GetComponent<Collider>()->isTrigger = true;
         Add(zone, "RepositionTrigger", {{"transferringPos", RefTo(l.Landing("L", onStrip)->transform())}});
       },
       "GroundDamage can never act"},
      {"a rider on a crate a hit can push", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject*, SceneObject* b) {
         SceneObject* crate = l.Crate("Crate", {1.6f, 0, 1.6f}, 0.5f);
         l.Ride(b, crate->transform(), {-0.7f, -0.25f, 0});
       },
       nullptr},
      {"a rider on a post that never moves", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject*, SceneObject* b) { l.Ride(b, l.Landing("Post", {0.9f, 0, 0.2f})->transform(), {}); },
       "GroundDamage can never act"},
      {"a magnet over the strip pulling bare bodies", {-0.6f, 0, 1}, {0.9f, 0, 1.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject* b) { l.Magnet("Magnet", strip + Vec3{0, 0.3f, 0}, {a, b}, 40); },
       "GroundDamage can never act"},
      {"a tagged body too far from the other to meet it", {-2.2f, 0, 0}, {1.8f, 0, 4.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject*) { l.Tag("Tag", a, {0.75f, 0.2f, 0}, l.Landing("L", onStrip)); },
       "GroundDamage can never act"},
      {"a magnet dragging the tagged body past the other", {-2.2f, 0, 0}, {1.8f, 0, 4.6f},
       [&](LevelBuilder& l, SceneObject* a, SceneObject*) {
         l.Tag("Tag", a, {0.75f, 0.2f, 0}, l.Landing("L", onStrip));
         l.Magnet("Magnet", {2.4f, 0.3f, 5.4f}, {a}, 40);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, "Level_Test", kCharacterTemplate);
    level.Camera({0, 3.2f, -9.5f}, {16, 0, 0}, 55, Color::White());
    level.Ground({14, 0, 16}, "Stage/Grass", {0, 0, 2});
    SceneObject* a = level.Character({c.a, 180}, "Carrier");
    SceneObject* b = level.Character({c.b, 180}, "Other");
    level.DamagingStrip("Spikes", strip, {1.5f, 0.12f, 0.5f});
    ExpectVerdict([&] {
      c.build(level, a, b);
      level.Finish();
    }, c.error);
  }
}

TEST_F(LevelAuthorTest, TurnedPiecesBlockTheSightOnlyWhereTheyAre) {
  // A square plate turned on its corner beside the line of sight: its bounding box along the
  // world axes would cover every body part, the plate itself leaves the head in view. The same
  // plate unturned, moved over the character, hides it.
  struct Case {
    const char* what;
    Vec3 at, euler;
    bool accepted;
  } cases[] = {
      {"turned on its corner beside the character", {1.8f, 0.9f, 0}, {0, 0, 45}, true},
      {"square in front of the character", {0.8f, 0.9f, 0}, {0, 0, 0}, false},
  };
  // Turned by 45 degrees, the plate of side 2 reaches 1.41 from its middle, so its box along the
  // axes runs from x 0.39 to 3.21 and takes in the character at 0.8. The line from the camera to
  // that character crosses the plate's plane at x 0.67, where the plate itself covers only heights
  // of about 0.62 to 1.18. Unturned at x 0.8 it covers x -0.2 to 1.8 up to a height of 1.9, head
  // included.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, "Level_Test", kCharacterTemplate);
    level.Camera({0, 1.6f, -5}, {4, 0, 0}, 50, Color::White());
    level.Ground({10, 0, 10}, "Stage/Grass");
    level.Character({{-0.8f, 0, 1}, 180});
    level.Character({{0.8f, 0, 1}, 180}, "Hidden");
    level.Block("Plate", nullptr, c.at, {2, 2, 0.1f}, {}, true, c.euler);
    // A single weapon is named so that the expected message can be given in full, with the
    // character and the weapon in it.
    ExpectVerdict([&] { level.Finish({"Simple"}); }, c.accepted ? nullptr : "Hidden: the Simple cannot reach it");
  }
}

TEST_F(LevelAuthorTest, RefusesALevelSomeWeaponCannotFinish) {
  // The player may hold any of the ten weapons on any level, so every one of them must reach
  // every character, whatever weapons the level is made for. Each weapon acts through what a
  // character's parts take: a figure whose parts cannot be seized is out of the rope weapons'
  // reach; the placeholder figure takes every weapon. A solid wall between the camera and a
  // character hides it from every weapon; an unseen Boundry wall stops only what flies.
  enum Stage { Placeholder, NotSeizable, BehindWall, BehindBoundary, Plain };
  struct Case {
    const char* what;
    Stage stage;
    std::vector<std::string> weapons;
    const char* error;  // null: accepted
  };
  const Case cases[] = {
      {"a placeholder", Placeholder, {"Simple", "Arrow"}, nullptr},
      {"parts that cannot be seized, on a punching level", NotSeizable, {"Simple"},
       "the SpiderMan cannot reach it: none of its parts can be seized"},
      {"a character behind a wall", BehindWall, {"Simple"}, "hidden from the level camera"},
      {"a Boundry wall, on a punching level", BehindBoundary, {"Simple", "WhipLash"}, "Arrow cannot reach it"},
      {"every weapon on a plain stage", Plain,
       {"Simple", "SpiderMan", "Arrow", "Canon", "Knife", "WhipLash", "MagicWand", "Slingshot", "Freezer", "AcidHand"}, nullptr},
      {"one weapon on a plain stage", Plain, {"Freezer"}, nullptr},
      {"a weapon that does not exist", Plain, {"Banana"}, "no weapon called Banana"},
      {"no weapon at all", Plain, {}, "names no weapon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, "Level_Test", kCharacterTemplate);
    level.Camera({0, 1.6f, -6}, {4, 0, 0}, 50, Color::White());
    level.Ground({10, 0, 10}, "Stage/Grass");
    level.Character({{-0.8f, 0, 1}, 180});
    if (c.stage == Placeholder) level.Placeholder("Dummy", {{0.8f, 0, 1}, 180}, kPlaceholderTemplate);
    if (c.stage == NotSeizable) {
      // the parts take strikes, freezing and acid as a name bubble does, but no rope
      SceneObject* odd = level.Character({{0.8f, 0, 1}, 180}, "Odd");
      for (Component* part : AllUnder(odd, "ReceiverRagdoll")) {
        SceneObject* node = part->sceneObject();
        DestroyImmediate(part);
        Add(node, "DamageReceiverForNameLabel");
      }
    }
    if (c.stage == BehindWall || c.stage == BehindBoundary) {
      level.Character({{0.8f, 0, 1}, 180}, "Hidden");
      SceneObject* wall = level.Block("Wall", nullptr, {0.8f, 1.2f, 0.2f}, {1.4f, 2.6f, 0.2f}, {});
      if (c.stage == BehindBoundary) wall->SetLayer(ProjectSettings::Get().NameToLayer("Boundry"));
    }
    ExpectVerdict([&] { level.Finish(c.weapons); }, c.error);
  }
}

TEST_F(LevelAuthorTest, RefusesATriggerNothingCanEnter) {
  struct Case {
    const char* what;
    engine::Vec3 at;
    bool withCrateInside;
    bool accepted;
  } cases[] = {
      {"behind the characters", {0, 0.5f, 2.5f}, false, true},
      {"far off at the back", {0, 0.5f, 9}, false, false},
      {"far off with a loose crate in it", {0, 0.5f, 9}, true, true},
  };
  // The character stands at z 1. The near zone covers z 1.5 to 3.5, just behind it, where a
  // knocked body can arrive; the far one covers z 8 to 10, out of reach unless something loose
  // already lies there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, "Level_Test", kCharacterTemplate);
    level.Camera({0, 1.6f, -5}, {4, 0, 0}, 50, Color::White());
    level.Ground({10, 0, 24}, "Stage/Grass");
    level.Character({{0, 0, 1}, 180});
    SceneObject* zone = level.Block("Zone", nullptr, c.at, {2, 1, 2}, {}, true);
    zone->GetComponent<Collider>()->isTrigger = true;
    Add(zone, "TriggerAction");
    // Lowering the zone's middle by 0.5 puts the crate on the floor at height 0, inside a zone
    // that reaches from 0 to 1.
    if (c.withCrateInside) level.Crate("Crate", c.at - engine::Vec3{0, 0.5f, 0}, 0.4f);
    ExpectVerdict([&] { level.Finish(); }, c.accepted ? nullptr : "Zone: its trigger can never act");
  }
}

TEST_F(LevelAuthorTest, EveryStageIsClosedAtItsSidesAndBackWhereTheCameraLooks) {
  const int boundry = ProjectSettings::Get().NameToLayer("Boundry");
  ASSERT_GE(boundry, 0);
  for (const LevelEntry& entry : AllLevels()) {
    SCOPED_TRACE(entry.name);
    Scene scene("authoring", -1, false);
    LevelBuilder level(&scene, entry.name, kCharacterTemplate);
    entry.build(level);
    // Calling Finish without an argument is not the same as passing an empty list, which is
    // refused for naming no weapon.
    level.Finish();
    SceneObject* bounds = nullptr;
    for (int i = 0; i < level.root()->transform()->childCount(); ++i)
      if (level.root()->transform()->GetChild(i)->sceneObject()->name() == "StageBounds")
        bounds = level.root()->transform()->GetChild(i)->sceneObject();
    // An ASSERT, because everything after it goes through this pointer.
    ASSERT_NE(bounds, nullptr);
    // left, right and back (slanted walls in pieces)
    ASSERT_GE(bounds->transform()->childCount(), 3);
    bool left = false, right = false, back = false;
    for (int i = 0; i < bounds->transform()->childCount(); ++i) {
      const std::string& n = bounds->transform()->GetChild(i)->sceneObject()->name();
      // Only the start of the name is compared, and the results are joined with |=, because one
      // side may consist of several pieces.
      left |= n.starts_with("Left");
      right |= n.starts_with("Right");
      back |= n.starts_with("Back");
    }
    EXPECT_TRUE(left && right && back);
    // The stage: where the characters stand, a little ahead of the camera.
    Vec3 centre;
    for (SceneObject* c : level.characters()) centre = centre + c->transform()->position();
    // The average of the characters' positions: x -0.6 and 0.6, both at z 1, give (0, 0, 1). The
    // max keeps the division defined if a level had no characters.
    centre = centre * (1.0f / static_cast<float>(std::max<size_t>(1, level.characters().size())));
    for (int i = 0; i < bounds->transform()->childCount(); ++i) {
      Transform* wall = bounds->transform()->GetChild(i);
      SCOPED_TRACE(wall->sceneObject()->name());
      EXPECT_EQ(wall->sceneObject()->layer(), boundry);
      ASSERT_NE(wall->sceneObject()->GetComponent<BoxCollider>(), nullptr);
      // A wall's thickness runs along its own x axis, so distances are measured along that axis
      // after rotation. This way slanted pieces are judged by their real face and not by the world
      // axes.
      const Vec3 across = wall->rotation() * Vec3::Right();
      const float half = wall->lossyScale().x / 2;
      // The sign tells on which side of the wall the stage lies, so the same test works for left,
      // right and back walls whichever way their x axis points.
      const float side = Vec3::Dot(centre - wall->position(), across) > 0 ? 1.0f : -1.0f;
      // For a wall 0.4 thick at x 4 with the stage's centre at 0, side is -1 and the limit is 0.2
      // + 0.2 = 0.4. A character at x 3 gives 1 and passes, one at 3.7 gives 0.3 and is too close,
      // and one at 5 gives -1, which shows that it stands outside.
      for (SceneObject* c : level.characters())
        EXPECT_GT(side * Vec3::Dot(c->transform()->position() - wall->position(), across), half + 0.2f)
            << c->name() << " stands clear inside the wall";
    }
  }
}
