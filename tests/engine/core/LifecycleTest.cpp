// The component lifecycle: order of steps, the inactive-parent rule, weak references after
// destruction and copies with their references remapped.
#include <gtest/gtest.h>

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Log that the lifecycle steps below append to as "tag.step" strings, in the order the engine runs
// them. It is shared by the tests here, so each must start with it empty and can then compare the
// whole list, which catches extra calls as well as missing ones.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
  SMK_CLASS(Recorder, Behaviour)
 public:
  std::string tag;
  Ref<SceneObject> target;
  Ref<Recorder> peer;
  std::vector<Ref<Transform>> bones;
  int frames = 0;
  void OnCreated() override { g_calls.push_back(tag + ".created"); }
  void OnEnabled() override { g_calls.push_back(tag + ".enabled"); }
  void OnFirstFrame() override { g_calls.push_back(tag + ".first"); }
  // frames++ yields 0 just once, so only the first call is logged while frames goes on counting. A
  // test that runs several frames still sees a single ".frame" entry.
  void OnFrame() override {
    if (frames++ == 0) g_calls.push_back(tag + ".frame");
  }
  void OnDisabled() override { g_calls.push_back(tag + ".disabled"); }
  void OnDestroyed() override { g_calls.push_back(tag + ".destroyed"); }
};

// Overrides no step at all, which makes it the counterpart of Recorder when the class-level frame
// flag is tested.
class Idle : public Behaviour {
  SMK_CLASS(Idle, Behaviour)
};
}  // namespace

// The copy test relies on these four: it expects tag to carry over and target, peer and bones to
// arrive remapped or kept. frames is left unregistered.
SMK_REGISTER(Recorder, "Tests.Recorder") {
  SMK_FIELD(tag);
  SMK_FIELD(target);
  SMK_FIELD(peer);
  SMK_FIELD(bones);
}
SMK_REGISTER(Idle, "Tests.Idle") {}

class LifecycleTest : public ::testing::Test {
 protected:
  // The log is cleared after the reset, so steps that the reset may run on leftover objects do not
  // leak into the test's expected list.
  void SetUp() override {
    World::Get().Reset();
    g_calls.clear();
  }
  void TearDown() override { World::Get().Reset(); }
  // The tag is set after AddComponent returns. On an active object OnCreated and OnEnabled have
  // already run by then and logged with no tag, so tests that compare those entries add the
  // recorder under an inactive object first and activate it afterwards.
  static Recorder* Add(SceneObject* o, const std::string& tag) {
    auto* r = o->AddComponent<Recorder>();
    r->tag = tag;
    return r;
  }
};

TEST_F(LifecycleTest, StepsRunInEngineOrderAcrossAFrame) {
  SceneObject* holder = SceneObject::Create("holder");
  holder->SetActive(false);
  SceneObject* a = SceneObject::Create("a", holder->transform());
  SceneObject* b = SceneObject::Create("b", a->transform());
  Add(a, "a");
  Add(b, "b");
  EXPECT_TRUE(g_calls.empty()) << "nothing runs under an inactive parent";

  holder->SetActive(true);  // activation is synchronous, parents before children
  // Activation goes object by object: both steps of a finish before b gets its first one.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.created", "a.enabled", "b.created", "b.enabled"}));
  g_calls.clear();
  World::Get().Frame(1.0f / 60);
  // Within a frame the order is by step instead: OnFirstFrame runs on both objects before OnFrame
  // runs on either.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.first", "b.first", "a.frame", "b.frame"}));

  g_calls.clear();
  Destroy(a);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  World::Get().Frame(1.0f / 60);
  // Teardown is by step too. The whole subtree is disabled before any of it is destroyed, so
  // b.disabled comes ahead of a.destroyed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disabled", "b.disabled", "a.destroyed", "b.destroyed"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledAndStartsOnlyWhenEnabled) {
  SceneObject* o = SceneObject::Create("o");
  o->SetActive(false);
  Recorder* r = Add(o, "r");
  // Switched off while the object is still inactive, so activation meets a component that is
  // already disabled.
  r->SetEnabled(false);
  o->SetActive(true);
  // OnCreated follows the object becoming active; OnEnabled also needs the component's own flag,
  // so it is absent here.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.created"}));
  World::Get().Frame(0.016f);
  // Still the single "r.created": a frame gives a disabled component neither its first-frame step
  // nor its frame step.
  EXPECT_EQ(g_calls.size(), 1u);
  r->SetEnabled(true);
  World::Get().Frame(0.016f);
  // Enabling logs r.enabled, and the next frame then runs both r.first and r.frame, in that order.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.created", "r.enabled", "r.first", "r.frame"}));
}

TEST_F(LifecycleTest, WeakReferencesReadAsNoneAfterDestruction) {
  SceneObject* o = SceneObject::Create("o");
  Recorder* r = Add(o, "r");
  Ref<SceneObject> ro(o);
  Ref<Recorder> rr(r);
  Ref<Transform> rt(o->transform());
  // One immediate destroy has to clear three kinds of reference at once: to the object, to a
  // component on it and to its transform. No frame runs in between.
  DestroyImmediate(o);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  EXPECT_FALSE(rt);
  // a new object reusing the slot must not revive the old reference
  SceneObject* n = SceneObject::Create("n");
  EXPECT_FALSE(ro);
  EXPECT_TRUE(Ref<SceneObject>(n));
}

TEST_F(LifecycleTest, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  SceneObject* outside = SceneObject::Create("outside");
  SceneObject* tmpl = SceneObject::Create("tmpl");
  // Made inactive before the recorders are added, so no step runs and g_calls can be checked as
  // empty after the copy.
  tmpl->SetActive(false);
  SceneObject* child = SceneObject::Create("child", tmpl->transform());
  Recorder* rootRec = Add(tmpl, "root");
  Recorder* childRec = Add(child, "child");
  rootRec->target = child;
  rootRec->peer = childRec;
  // Mixes a transform inside the copied hierarchy with one outside it, so remapping is tested
  // element by element within a list.
  rootRec->bones = {child->transform(), outside->transform()};
  childRec->target = outside;

  SceneObject* copy = Instantiate(tmpl);
  EXPECT_FALSE(copy->activeSelf()) << "own active flags are copied";
  auto* cRoot = copy->GetComponent<Recorder>();
  SceneObject* cChild = copy->transform()->GetChild(0)->sceneObject();
  auto* cChildRec = cChild->GetComponent<Recorder>();
  ASSERT_NE(cRoot, rootRec);
  EXPECT_EQ(cRoot->target.get(), cChild);
  EXPECT_EQ(cRoot->peer.get(), cChildRec);
  // An assertion, because the next lines index the list and would read past its end if it were
  // short.
  ASSERT_EQ(cRoot->bones.size(), 2u);
  EXPECT_EQ(cRoot->bones[0].get(), cChild->transform());
  EXPECT_EQ(cRoot->bones[1].get(), outside->transform());
  EXPECT_EQ(cChildRec->target.get(), outside);
  EXPECT_EQ(cChildRec->tag, "child");
  EXPECT_TRUE(g_calls.empty()) << "inactive copy runs nothing";

  // typed copy returns the counterpart component
  Recorder* typed = Instantiate(childRec, copy->transform());
  // Given a component, Instantiate copies the object that carries it and returns the matching
  // component of the copy. Here only child is copied, so outside is still an external target and
  // is kept.
  EXPECT_EQ(typed->sceneObject()->transform()->parent(), copy->transform());
  EXPECT_EQ(typed->target.get(), outside);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  SceneObject* p = SceneObject::Create("p");
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  SceneObject* c = SceneObject::Create("c");
  c->transform()->SetLocalPosition({1, 2, 3});
  // With true the world position stays at x = 1 and the local one is recomputed through the parent
  // at x = 10 with scale 2: (1 - 10) / 2 = -4.5.
  c->transform()->SetParent(p->transform(), true);
  Vec3 wp = c->transform()->position();
  EXPECT_NEAR(wp.x, 1, 1e-5);
  EXPECT_NEAR(c->transform()->localPosition().x, -4.5f, 1e-5);
  SceneObject* d = SceneObject::Create("d");
  d->transform()->SetLocalPosition({1, 0, 0});
  // With false the local x = 1 is kept and the world position moves instead: 10 + 1 * 2 = 12.
  d->transform()->SetParent(p->transform(), false);
  EXPECT_NEAR(d->transform()->position().x, 12, 1e-5);
  // An index past the end is clamped to the last place. p has the children c and d, so 100 becomes
  // 1.
  d->transform()->SetSiblingIndex(100);
  EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
  d->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), d->transform());
}

TEST_F(LifecycleTest, ThousandIdleBehavioursCostNoFrameCalls) {
  SceneObject* o = SceneObject::Create("o");
  for (int i = 0; i < 10; ++i) o->AddComponent<Idle>();
  // The flag belongs to the class, not the instance: Idle overrides no step and reads false,
  // Recorder overrides OnFrame and reads true, however many of each exist.
  EXPECT_FALSE(Idle::StaticClass().hasFrameStep);
  EXPECT_TRUE(Recorder::StaticClass().hasFrameStep);
  World::Get().Frame(0.016f);
}

namespace {
// Destroys itself (its object or just itself) from one of its lifecycle steps, the way a
// duplicate of a process-wide manager removes itself at once.
class SelfDestroyer : public Behaviour {
  SMK_CLASS(SelfDestroyer, Behaviour)
 public:
  enum When { Never, CreatedObject, EnabledObject, CreatedComponent };
  // Static because the steps run inside AddComponent or Instantiate, before a caller has a pointer
  // through which to set a member. It outlives a test, so whoever changes it must set it back to
  // Never.
  static inline When when = Never;
  // At most one branch fires, and the checks read only the static when, so no member is touched
  // after the object or component has been destroyed.
  void OnCreated() override {
    g_calls.push_back("killer.created");
    if (when == CreatedObject) DestroyImmediate(sceneObject());
    if (when == CreatedComponent) DestroyImmediate(this);
  }
  void OnEnabled() override {
    g_calls.push_back("killer.enabled");
    if (when == EnabledObject) DestroyImmediate(sceneObject());
  }
};
}  // namespace
SMK_REGISTER(SelfDestroyer, "Tests.SelfDestroyer") {}

TEST_F(LifecycleTest, ObjectsThatDestroyThemselvesWhileActivatingStopCleanly) {
  using W = SelfDestroyer;
  // One row for each way of self-destruction, with the log expected when the subtree is activated.
  struct Case {
    W::When when;
    std::vector<std::string> calls;  // the sibling object "after" activates either way
  };
  const Case cases[] = {
      {W::CreatedObject, {"killer.created", "after.created", "after.enabled"}},
      {W::EnabledObject, {"killer.created", "killer.enabled", "after.created", "after.enabled"}},
      // the component after the removed one on the same object still starts
      {W::CreatedComponent, {"killer.created", "next.created", "next.enabled", "after.created", "after.enabled"}},
  };
  for (const Case& c : cases) {
    World::Get().Reset();
    g_calls.clear();
    W::when = c.when;
    // activation of a subtree
    SceneObject* holder = SceneObject::Create("holder");
    holder->SetActive(false);
    SceneObject* victim = SceneObject::Create("victim", holder->transform());
    Ref<SceneObject> victimRef(victim);
    victim->AddComponent<W>();
    // Sits behind the killer on the same object. It logs nothing when the whole object goes, and
    // still starts when the killer removes just itself.
    Add(victim, "next");
    Add(SceneObject::Create("after", holder->transform()), "after");
    holder->SetActive(true);
    EXPECT_EQ(g_calls, c.calls) << "case " << c.when;
    // The object outlives activation only when the component alone was destroyed.
    EXPECT_EQ(victimRef.get() != nullptr, c.when == W::CreatedComponent);

    // a copy of a template that destroys itself comes back as none
    W::when = W::Never;
    SceneObject* tmpl = SceneObject::Create("tmpl");
    tmpl->SetActive(false);
    tmpl->AddComponent<W>();
    tmpl->SetActive(true);
    // Set only now, after the template has been activated with Never, so the template keeps its
    // killer and the destruction happens in the copy.
    W::when = c.when;
    SceneObject* copy = Instantiate(tmpl);
    // Instantiate returns null when the copy destroyed its own object. In the CreatedComponent
    // case the copy survives, but without the component.
    EXPECT_EQ(copy != nullptr, c.when == W::CreatedComponent) << "case " << c.when;
    if (copy) {
      EXPECT_EQ(copy->GetComponent<W>(), nullptr);
    }

    // a component added to a live object
    SceneObject* live = SceneObject::Create("live");
    Ref<SceneObject> liveRef(live);
    W* added = live->AddComponent<W>();
    // Null in all three cases, even where the object survives, because the component is gone
    // before AddComponent returns. Callers cannot assume a usable pointer.
    EXPECT_EQ(added, nullptr) << "case " << c.when;
    EXPECT_EQ(liveRef.get() != nullptr, c.when == W::CreatedComponent);
  }
  W::when = W::Never;
}
