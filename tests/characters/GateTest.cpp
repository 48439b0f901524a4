// A queued character stays untouchable behind its gate until the mini event of its turn.
#include "characters/CharacterPool.h"
#include "characters/CharacterSpawn.h"
#include "characters/QueuedCharacterGate.h"
#include "core/EventManager.h"
#include "damage/MiniEventListener.h"
#include "tests/characters/RagdollFixture.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Components::QueuedCharacterGate;
using Torvik::Smackaroo::Scripts::Managers::EventManager;
using Torvik::Smackaroo::Scripts::Pooling::CharacterSpawn;

// The helpers share `alien`: Gate() spawns a character and leaves it there, and RagdollColliders()
// counts on whatever it points at. A second Gate() in a test thus moves the counts to the new
// character, and counting before any character is set would go through a null pointer.
class GateTest : public RagdollTest {
 protected:
  // A marker with its spawned character (or none) and a gate beside it, enabled as a level is.
  QueuedCharacterGate* Gate(int openOn, bool withCharacter = true) {
    SceneObject* marker = SceneObject::Create("Queued");
    // The marker stays inactive while it is put together, so that the gate first wakes with its
    // character and opening id in place; otherwise it would decide on half-set fields.
    marker->SetActive(false);
    auto* spawn = marker->AddComponent<CharacterSpawn>();
    if (withCharacter) {
      alien = Instantiate(Resources::LoadTemplate("Characters/Alien"), marker->transform())->GetComponent<AlienProfile>();
      spawn->Spawned = alien->sceneObject();
    }
    auto* gate = marker->AddComponent<QueuedCharacterGate>();
    gate->enableOnMiniEventId = openOn;
    marker->SetActive(true);
    return gate;
  }
  // "Ragdoll"-layer colliders of the character that are on, and all of them.
  std::pair<int, int> RagdollColliders() const {
    int on = 0, all = 0;
    // Inactive nodes are searched too, and it is the collider's own enabled flag that counts,
    // adding 1 or 0.
    for (Collider* c : alien->sceneObject()->GetComponentsInChildren<Collider>(true))
      if (c->sceneObject()->layer() == Layer("Ragdoll")) {
        ++all;
        on += c->enabled();
      }
    return {on, all};
  }

  AlienProfile* alien = nullptr;
};

TEST_F(GateTest, AGateKeepsItsCharacterOffUntilItsMiniEvent) {
  QueuedCharacterGate* gate = Gate(2);
  auto [on, all] = RagdollColliders();
  // Without this, a character with no Ragdoll colliders would pass as closed and as open alike,
  // with 0 on out of 0.
  ASSERT_GT(all, 5);
  EXPECT_EQ(on, 0) << "every body part is out of reach";
  EXPECT_TRUE(alien->myCollider->enabled()) << "only the Ragdoll layer is closed";
  for (int id : {0, 1}) {
    EventManager::InvokeMiniEvent(id);
    EXPECT_FALSE(gate->isOpen()) << id;
    EXPECT_EQ(RagdollColliders().first, 0) << id;
  }
  EventManager::InvokeMiniEvent(2);
  EXPECT_TRUE(gate->isOpen());
  EXPECT_EQ(RagdollColliders().first, all);

  // A later id opens too; a collider that went away meanwhile is skipped.
  QueuedCharacterGate* late = Gate(2);
  // Any one collider will do, and the loop ends with the last. It is destroyed while the gate
  // keeps it closed, so event 7 has to open the remaining ones; both counts are taken after the
  // loss.
  Collider* lost = nullptr;
  for (Collider* c : alien->sceneObject()->GetComponentsInChildren<Collider>(true))
    if (c->sceneObject()->layer() == Layer("Ragdoll")) lost = c;
  DestroyImmediate(lost);
  EventManager::InvokeMiniEvent(7);
  EXPECT_TRUE(late->isOpen());
  EXPECT_EQ(RagdollColliders().first, RagdollColliders().second);

  // Disabled, a gate no longer listens.
  QueuedCharacterGate* off = Gate(3);
  off->SetEnabled(false);
  EventManager::InvokeMiniEvent(3);
  EXPECT_FALSE(off->isOpen());
}

TEST_F(GateTest, AGateSwitchedOffAndOnWhileClosedStillOpensFullyAndShowsItsSignUntilThen) {
  QueuedCharacterGate* gate = Gate(1);
  SceneObject* sign = SceneObject::Create("Waiting", alien->sceneObject()->transform());
  gate->waitingSign = sign;
  const int all = RagdollColliders().second;
  // Each round closes a character that is closed already. A gate that remembered just the
  // colliders it found on at its latest enabling would remember none here and open nothing, hence
  // the final comparison with `all`.
  for (int round = 0; round < 2; ++round) {
    gate->SetEnabled(false);
    gate->SetEnabled(true);
    EXPECT_EQ(RagdollColliders().first, 0) << round;
    EXPECT_TRUE(sign->activeSelf()) << round;
  }
  EventManager::InvokeMiniEvent(1);
  EXPECT_TRUE(gate->isOpen());
  EXPECT_EQ(RagdollColliders().first, all) << "every collider the gate closed, whenever it closed it";
  EXPECT_FALSE(sign->activeSelf());
}

TEST_F(GateTest, WithoutAnIdTheGateOpensWhenTheCharactersOwnListenerWould) {
  using Torvik::Smackaroo::Scripts::Components::MiniEventListener;
  // Put together by hand instead of with Gate(), because the listener must be inside the character
  // before the marker goes active and the gate's own id must keep its default. The gate then takes
  // the listener's 4, so event 3 leaves it closed.
  SceneObject* marker = SceneObject::Create("Queued");
  marker->SetActive(false);
  auto* spawn = marker->AddComponent<CharacterSpawn>();
  alien = Instantiate(Resources::LoadTemplate("Characters/Alien"), marker->transform())->GetComponent<AlienProfile>();
  spawn->Spawned = alien->sceneObject();
  SceneObject* ear = SceneObject::Create("Ear", alien->affectedBone.get());
  ear->SetActive(false);  // found on inactive nodes too
  ear->AddComponent<MiniEventListener>()->SetEventIdToRespond(4);
  auto* gate = marker->AddComponent<QueuedCharacterGate>();
  marker->SetActive(true);
  EXPECT_EQ(gate->_openOn, 4);
  EventManager::InvokeMiniEvent(3);
  EXPECT_EQ(RagdollColliders().first, 0);
  EventManager::InvokeMiniEvent(4);
  EXPECT_EQ(RagdollColliders().first, RagdollColliders().second);
}

TEST_F(GateTest, AGateThatCameWithItsCharacterUsesTheMarkerItWasSpawnedFrom) {
  SceneObject* marker = SceneObject::Create("Queued");
  marker->SetActive(false);
  auto* spawn = marker->AddComponent<CharacterSpawn>();
  alien = Instantiate(Resources::LoadTemplate("Characters/Alien"), marker->transform())->GetComponent<AlienProfile>();
  spawn->Spawned = alien->sceneObject();
  // The gate sits on the character, one node below the marker, so it has to find the
  // CharacterSpawn above itself.
  auto* gate = alien->sceneObject()->AddComponent<QueuedCharacterGate>();
  gate->enableOnMiniEventId = 1;
  marker->SetActive(true);
  EXPECT_EQ(gate->_spawn.get(), spawn);
  EXPECT_EQ(RagdollColliders().first, 0);
  EventManager::InvokeMiniEvent(1);
  EXPECT_TRUE(gate->isOpen());

  // on a character that no marker spawned it has nobody to hold back
  AlienProfile* loose = SpawnAlien({3, 0, 0});
  auto* stray = loose->sceneObject()->AddComponent<QueuedCharacterGate>();
  EXPECT_TRUE(stray->isOpen());
}

TEST_F(GateTest, WithoutAnOpeningIdOrACharacterTheGateStaysOpen) {
  QueuedCharacterGate* noId = Gate(-1);  // and no mini-event listener in the character
  EXPECT_TRUE(noId->isOpen());
  EXPECT_EQ(RagdollColliders().first, RagdollColliders().second);
  // This call leaves `alien` at the previous character, so only the gate itself is checked.
  QueuedCharacterGate* empty = Gate(1, false);
  EXPECT_TRUE(empty->isOpen());
}

// The game's queue level, built from its baked template: each character opens when the one
// before it goes down, and not before: a grab or a freeze of the one before is no take-down.
// Each waiting character shows its sign until its turn.
TEST_F(GateTest, TheQueueLevelLetsItsCharactersThroughOneByOne) {
  // The real assets replace the fixture's here, and this must come before the template is loaded.
  Resources::SetRoot(std::filesystem::path(SMK_ASSETS_DIR) / "Resources");
  SceneObject* tmpl = Resources::LoadTemplate("NewLevels/Characters_Queue");
  ASSERT_NE(tmpl, nullptr);
  SceneObject* holder = SceneObject::Create("Holder");
  // An inactive parent keeps the copied level asleep until BuildLevel has run on it, so its gates
  // wake with their characters present.
  holder->SetActive(false);
  SceneObject* level = Instantiate(tmpl, holder->transform());
  Torvik::Smackaroo::Scripts::Pooling::CharacterPool::BuildLevel(level);
  holder->SetActive(true);
  Step(2);
  // The loop below takes this order as the order of the queue.
  std::vector<AlienProfile*> queue = level->GetComponentsInChildren<AlienProfile>();
  ASSERT_EQ(queue.size(), 4u);
  auto reachable = [&](AlienProfile* a) {
    // RagdollColliders() reads the member, so it is pointed at the character asked about.
    alien = a;
    return RagdollColliders().first == RagdollColliders().second;
  };
  auto waiting = [&](AlienProfile* a) {
    auto* gate = a->sceneObject()->GetComponentInChildren<QueuedCharacterGate>(true);
    // A character without a gate or a sign counts as not waiting, which lets the head of the queue
    // do without either.
    return gate && gate->waitingSign && gate->waitingSign->activeInHierarchy();
  };
  // Characters up to `next` are reachable, the ones already down included, and the later ones
  // still show their sign. With next = 1, characters 0 and 1 are reachable while 2 and 3 wait.
  auto expectTurn = [&](size_t next, const char* after) {
    for (size_t i = 0; i < queue.size(); ++i) {
      EXPECT_EQ(reachable(queue[i]), i <= next) << after << " " << next << ": " << i;
      EXPECT_EQ(waiting(queue[i]), i > next) << after << " " << next << ": " << i;
    }
  };
  for (size_t next = 0; next < queue.size(); ++next) {
    expectTurn(next, "turn of");
    ReceiverRagdoll* spine = Part(queue[next], "Spine");
    // Characters 0 and 2 are grabbed and then released, 1 and 3 frozen and then shattered. The
    // turn is checked again between the two steps, when the next gate must still be closed.
    if (next % 2 == 0) {
      ASSERT_NE(spine->Attach(), nullptr);
      Step();
      expectTurn(next, "grabbed");
      spine->Release({0, 0, 1}, Torvik::Smackaroo::Scripts::Enums::RopeType::SpiderWeb);
    } else {
      ASSERT_NE(spine->Freeze(), nullptr);
      Step();
      expectTurn(next, "frozen");
      spine->Hit({0, 0, 1});  // shatters it
    }
    Step();
  }
  // One hit for each character taken down; the two grabs and two freezes add none.
  EXPECT_EQ(record.hits.size(), 4u);
}

}  // namespace
}  // namespace ragdoll_test
