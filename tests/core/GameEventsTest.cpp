// The event bus: snapshot delivery in registration order, removal by (target, method),
// nested sends, destroyed targets, and the mini-event bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "engine/core/World.h"

using namespace Torvik::Smackaroo::Scripts;
using Managers::EventManager;
using Managers::GameEvents;
using Enums::GameState;

namespace game_events_test {
std::vector<std::string> g_log;

// Registers while enabled, as gameplay components do.
class Listener : public engine::Behaviour {
  SMK_CLASS(Listener, engine::Behaviour)
 public:
  std::string id;
  void OnEnabled() override { GameEvents::GameActionEvent.Listen(this, &Listener::OnState); }
  void OnDisabled() override { GameEvents::GameActionEvent.Remove(this, &Listener::OnState); }
  void OnState(GameState s) { g_log.push_back(id + ":" + engine::EnumName(s)); }
  void Other(GameState) { g_log.push_back(id + ":other"); }
};

class Plain {
 public:
  std::string id;
  std::function<void()> during;
  void OnHit(engine::Vec3, bool enemy) {
    g_log.push_back(id + (enemy ? ":enemy" : ":ground"));
    if (during) during();
  }
  void OnMini(int v) { g_log.push_back(id + ":" + std::to_string(v)); }
};

Listener* MakeListener(const std::string& id, engine::Transform* parent = nullptr) {
  auto* o = engine::SceneObject::Create(id, parent);
  auto* l = o->AddComponent<Listener>();
  l->id = id;
  // AddComponent enables at once on an active object; set the id before the first send.
  return l;
}
}  // namespace game_events_test

using namespace game_events_test;
SMK_REGISTER(Listener, "Tests.Core.Listener") {}

class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    g_log.clear();
  }
  void TearDown() override { engine::World::Get().Reset(); }
};

TEST_F(GameEventsTest, DeliversToSnapshotInRegistrationOrder) {
  Plain a{"a"}, b{"b"}, c{"c"};
  auto& ev = GameEvents::HitPointReceive;
  ev.Listen(&a, &Plain::OnHit);
  ev.Listen(&b, &Plain::OnHit);
  // a's handler removes b and adds c: this send still reaches b and not c.
  a.during = [&] {
    ev.Remove(&b, &Plain::OnHit);
    ev.Listen(&c, &Plain::OnHit);
  };
  ev.Send({1, 2, 3}, true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:enemy", "b:enemy"}));

  g_log.clear();
  a.during = nullptr;
  ev.Send({}, false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:ground", "c:ground"}));
  ev.Remove(&a, &Plain::OnHit);
  ev.Remove(&c, &Plain::OnHit);
  EXPECT_EQ(ev.HandlerCount(), 0u);
}

TEST_F(GameEventsTest, RemovalMatchesTargetAndMethodOnly) {
  Listener* l = MakeListener("l");
  auto& ev = GameEvents::GameActionEvent;
  ev.Listen(l, &Listener::Other);
  // Removing a handler that is not registered changes nothing.
  Plain stranger{"s"};
  EventManager::OnMiniEvent.Remove(&stranger, &Plain::OnMini);
  ev.Remove(MakeListener("m"), &Listener::Other);
  ev.Send(GameState::LevelDone);
  EXPECT_EQ(g_log, (std::vector<std::string>{"l:LevelDone", "l:other", "m:LevelDone"}));

  // Disable and enable again: the fresh (this, method) value removed the old registration,
  // so the component still hears each send once, now behind the others.
  g_log.clear();
  l->SetEnabled(false);
  l->SetEnabled(true);
  ev.Send(GameState::LevelStart);
  EXPECT_EQ(g_log, (std::vector<std::string>{"l:other", "m:LevelStart", "l:LevelStart"}));
  ev.Remove(l, &Listener::Other);
}

TEST_F(GameEventsTest, ComponentsEnabledDuringASendMissIt) {
  Plain builder{"builder"};
  engine::Transform* built = nullptr;
  // The handler builds a "level" whose component registers on the same event while enabled.
  builder.during = [&] {
    auto* level = engine::SceneObject::Create("level");
    level->SetActive(false);
    MakeListener("inLevel", level->transform());
    level->SetActive(true);
    built = level->transform();
  };
  struct Bridge {
    Plain* p;
    void OnState(GameState) { p->OnHit({}, true); }
  } bridge{&builder};
  GameEvents::GameActionEvent.Listen(&bridge, &Bridge::OnState);
  GameEvents::GameActionEvent.Send(GameState::LevelStart);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"builder:enemy"}));

  g_log.clear();
  builder.during = nullptr;
  GameEvents::GameActionEvent.Send(GameState::LevelComplete);
  EXPECT_EQ(g_log, (std::vector<std::string>{"builder:enemy", "inLevel:LevelComplete"}));
  GameEvents::GameActionEvent.Remove(&bridge, &Bridge::OnState);
}

TEST_F(GameEventsTest, NestedSendCompletesBeforeTheOuterGoesOn) {
  Plain a{"a"}, b{"b"};
  a.during = [] { EventManager::InvokeMiniEvent(7); };
  GameEvents::HitPointReceive.Listen(&a, &Plain::OnHit);
  GameEvents::HitPointReceive.Listen(&b, &Plain::OnHit);
  EventManager::OnMiniEvent.Listen(&b, &Plain::OnMini);
  GameEvents::HitPointReceive.Send({}, true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:enemy", "b:7", "b:enemy"}));
  GameEvents::HitPointReceive.Remove(&a, &Plain::OnHit);
  GameEvents::HitPointReceive.Remove(&b, &Plain::OnHit);
  EventManager::OnMiniEvent.Remove(&b, &Plain::OnMini);
}

TEST_F(GameEventsTest, DestroyedTargetsAreNeverReached) {
  Listener* keep = MakeListener("keep");
  Listener* gone = MakeListener("gone");
  // A handler registered outside the enable/disable pair is never removed by the component.
  GameEvents::GameActionEvent.Listen(gone, &Listener::Other);
  // Destroyed during a send that already took its snapshot: skipped all the same.
  struct Killer {
    Listener* victim;
    void OnState(GameState) { engine::DestroyImmediate(victim->sceneObject()); }
  } killer{gone};
  GameEvents::GameActionEvent.Listen(&killer, &Killer::OnState);
  GameEvents::GameActionEvent.Listen(gone, &Listener::Other);
  GameEvents::GameActionEvent.Send(GameState::LevelDone);
  EXPECT_EQ(g_log, (std::vector<std::string>{"keep:LevelDone", "gone:LevelDone", "gone:other"}));
  GameEvents::GameActionEvent.Remove(&killer, &Killer::OnState);
  EXPECT_EQ(GameEvents::GameActionEvent.Targets(), (std::vector<engine::Object*>{keep}));
}

TEST_F(GameEventsTest, SendsWithoutListenersDoNothing) {
  GameEvents::LabelRegister.Send(nullptr);
  GameEvents::LootBoxOpenEvent.Send(nullptr, nullptr);
  GameEvents::SkinRewardCompleteEvent.Send(Enums::SkinType::Alien);
  GameEvents::StopSuperPunchEvent.Send();
  EventManager::InvokeMiniEvent(3);
  EXPECT_TRUE(g_log.empty());
}
