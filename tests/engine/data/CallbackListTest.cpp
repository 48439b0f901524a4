/*
 * Exercises callback lists, which hold two kinds of entry: persistent calls, stored as a target
 * object plus a method name and argument, and listeners, which are plain functions added at run
 * time. Invoke runs the persistent calls first and then the listeners, each group in the order
 * added. The tests mostly read the result from the calls log that each Probe keeps. They also
 * cover entries that cannot be run, lists that change or vanish while they are running, and what a
 * copied list takes along.
 */
#include "engine/data/CallbackList.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "TestTypes.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace datatest;

namespace {

// A handler that removes its whole object at once (a panel closing itself from its button).
class Closer : public Behaviour {
  SMK_CLASS(Closer, Behaviour)
 public:
  // Destroys this component along with its object, so nothing may follow the call.
  void Close() { DestroyImmediate(sceneObject()); }
};

}  // namespace

// Registers the method under its name, which is how a persistent call made with "Close" finds it.
SMK_REGISTER(Closer, "Tests.Data.Closer") { SMK_METHOD(Close); }

namespace {

class CallbackListTest : public DataTest {
 protected:
  Probe* MakeProbe(const std::string& name) { return SceneObject::Create(name)->AddComponent<Probe>(); }
};

TEST_F(CallbackListTest, PersistentCallsRunInOrderWithTheirArgumentsThenListeners) {
  Probe* a = MakeProbe("A");
  Probe* b = MakeProbe("B");
  SceneObject* other = SceneObject::Create("Other");
  std::vector<std::string> order;

  CallbackList list;
  list.AddPersistentCall(PersistentCall::Make(b, "Ping"));
  list.AddPersistentCall(PersistentCall::Make(a, "PingInt", 7));
  list.AddPersistentCall(PersistentCall::Make(a, "PingFloat", 0.5f));
  list.AddPersistentCall(PersistentCall::Make(b, "PingBool", true));
  list.AddPersistentCall(PersistentCall::Make(a, "PingString", std::string("hi")));
  list.AddPersistentCall(PersistentCall::Make(b, "PingObject", static_cast<Object*>(other)));
  list.AddListener([&] { order.push_back("first listener"); });
  // Counts the probe calls at the moment it runs. The expected 6 is 3 on a plus 3 on b, which
  // shows that the persistent calls had all finished before the listeners.
  list.AddListener([&] { order.push_back("second listener, after " + std::to_string(a->calls.size() + b->calls.size())); });

  list.Invoke();
  EXPECT_EQ(a->calls, (std::vector<std::string>{"A.PingInt(7)", "A.PingFloat(0.500000)", "A.PingString(hi)"}));
  EXPECT_EQ(b->calls, (std::vector<std::string>{"B.Ping", "B.PingBool(true)", "B.PingObject(Other)"}));
  EXPECT_EQ(order, (std::vector<std::string>{"first listener", "second listener, after 6"}));
}

TEST_F(CallbackListTest, EmptyListDoesNothingAndListenersCanBeRemoved) {
  LogCapture log;
  CallbackList empty;
  EXPECT_TRUE(empty.empty());
  empty.Invoke();
  EXPECT_TRUE(log.Entries().empty());

  int hits = 0;
  CallbackList list;
  // The two listeners add 1 and 10, so the total tells which of them ran: 10 means only the second
  // did.
  ListenerId one = list.AddListener([&] { hits += 1; });
  list.AddListener([&] { hits += 10; });
  list.RemoveListener(one);
  list.RemoveListener(12345);  // unknown ids are ignored
  list.Invoke();
  EXPECT_EQ(hits, 10);
  list.RemoveAllListeners();
  list.Invoke();
  EXPECT_EQ(hits, 10);
  EXPECT_TRUE(list.empty());
}

TEST_F(CallbackListTest, DeadTargetAndUnknownMethodAreSkippedWithOneWarningEach) {
  Probe* alive = MakeProbe("Alive");
  Probe* doomed = MakeProbe("Doomed");
  CallbackList list;
  list.AddPersistentCall(PersistentCall::Make(doomed, "Ping"));
  list.AddPersistentCall(PersistentCall::Make(alive, "NoSuchMethod"));
  list.AddPersistentCall(PersistentCall::Make(alive, "Ping"));
  // Done before the log capture starts, so the entries counted below come from Invoke alone.
  DestroyImmediate(doomed->sceneObject());

  LogCapture log;
  list.Invoke();
  // The two entries that cannot run come first in the list; the good one after them must still be
  // reached.
  EXPECT_EQ(alive->calls, std::vector<std::string>{"Alive.Ping"});
  EXPECT_EQ(log.Count(LogLevel::Warning, "Ping\" is missing or destroyed"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "NoSuchMethod"), 1);
  EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(CallbackListTest, ListenerRemovingItselfDuringInvokeDoesNotDisturbTheRun) {
  CallbackList list;
  int second = 0;
  ListenerId self = 0;
  // self is captured by reference because the id is known only once AddListener has returned.
  // Captured by value it would still be 0 and remove nothing.
  self = list.AddListener([&] { list.RemoveListener(self); });
  list.AddListener([&] { ++second; });
  list.Invoke();
  list.Invoke();
  // One run for each Invoke: removing the first listener in mid-run must not make the list skip
  // the second.
  EXPECT_EQ(second, 2);
  EXPECT_EQ(list.listenerCount(), 1u);
}

TEST_F(CallbackListTest, AListDestroyedByItsOwnCallStopsThere) {
  // The list lives in a component of the object that its first call destroys.
  for (bool typed : {false, true}) {
    // A fresh panel for each pass, as the previous one is destroyed by the call under test. The
    // two passes cover the typed list and the plain one.
    SceneObject* panel = SceneObject::Create("Panel");
    Probe* owner = panel->AddComponent<Probe>();
    Closer* closer = panel->AddComponent<Closer>();
    int later = 0;
    if (typed) {
      owner->onPick.AddPersistentCall(PersistentCall::Make(closer, "Close"));
      owner->onPick.AddListener([&](int) { ++later; });
      // By the time this returns, owner and the list inside it are gone, so the test reads only
      // the local counter afterwards.
      owner->onPick.Invoke(1);
    } else {
      owner->onHit.AddPersistentCall(PersistentCall::Make(closer, "Close"));
      owner->onHit.AddListener([&] { ++later; });
      owner->onHit.Invoke();
    }
    EXPECT_EQ(later, 0) << "listeners of a list that is gone do not run (typed " << typed << ")";
  }
  // A listener that destroys the list ends the run as well.
  SceneObject* panel = SceneObject::Create("Panel");
  Probe* owner = panel->AddComponent<Probe>();
  int later = 0;
  owner->onHit.AddListener([panel] { DestroyImmediate(panel); });
  owner->onHit.AddListener([&] { ++later; });
  owner->onHit.Invoke();
  EXPECT_EQ(later, 0);
}

TEST_F(CallbackListTest, TypedListPassesItsValueToListenersAndDynamicCalls) {
  Probe* p = MakeProbe("P");
  IntCallbackList list;
  PersistentCall dyn = PersistentCall::Make(p, "PingInt", 0);
  // A dynamic call takes the value given to Invoke in place of its stored argument, so this one
  // logs PingInt(3) and not PingInt(0). The call added next is not dynamic and keeps its 42.
  dyn.dynamic = true;
  list.AddPersistentCall(dyn);
  list.AddPersistentCall(PersistentCall::Make(p, "PingInt", 42));  // fixed argument wins
  std::vector<int> seen;
  list.AddListener([&](int v) { seen.push_back(v); });
  list.Invoke(3);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"P.PingInt(3)", "P.PingInt(42)"}));
  EXPECT_EQ(seen, std::vector<int>{3});
}

TEST_F(CallbackListTest, CopiesRemapTargetsAndLeaveRunTimeListenersBehind) {
  SceneObject* root = SceneObject::Create("Root");
  Probe* button = root->AddComponent<Probe>();
  Probe* handler = SceneObject::Create("Handler", root->transform())->AddComponent<Probe>();
  Probe* outside = MakeProbe("Outside");
  button->onHit.AddPersistentCall(PersistentCall::Make(handler, "Ping"));
  button->onHit.AddPersistentCall(PersistentCall::Make(outside, "Ping"));
  int listenerHits = 0;
  button->onHit.AddListener([&] { ++listenerHits; });

  // Copies the whole Root object, Handler child included, and returns the Probe that matches
  // button.
  Probe* copy = Instantiate(button);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->onHit.persistentCallCount(), 2u);
  EXPECT_EQ(copy->onHit.listenerCount(), 0u);
  Object* copiedTarget = copy->onHit.calls[0].target.get();
  EXPECT_NE(copiedTarget, handler);
  // The target must be the Probe on the copy's own child, so that a copied button drives its
  // copied handler and not the original.
  EXPECT_EQ(copiedTarget, copy->sceneObject()->transform()->GetChild(0)->sceneObject()->GetComponent<Probe>());
  EXPECT_EQ(copy->onHit.calls[1].target.get(), outside);  // outside the copied hierarchy: kept

  copy->onHit.Invoke();
  EXPECT_EQ(listenerHits, 0);
  // The original handler stays untouched, while outside is called once because the copy shares it.
  EXPECT_TRUE(handler->calls.empty());
  EXPECT_EQ(outside->calls.size(), 1u);
}

}  // namespace
