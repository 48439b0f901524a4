/*
 * Enable adds a per-frame system that finds the running level's counter and, at most once per
 * interval, sends HitReceive with that counter's transform. The counter's own numbers decide when
 * to stop; g_sent just totals what was sent.
 */
#include "app/TestKills.h"

#include "core/GameEvents.h"
#include "core/PuppetCountManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace smackaroo {

using Torvik::Smackaroo::Scripts::Managers::GameEvents;
using Torvik::Smackaroo::Scripts::Managers::PuppetCountManager;

namespace {
int g_sent = 0;
bool g_enabled = false;

PuppetCountManager* CurrentCounter() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects()) {
    if (!root->activeInHierarchy()) continue;
    for (PuppetCountManager* c : root->GetComponentsInChildren<PuppetCountManager>())
      if (c->isActiveAndEnabled() && !c->_hasCompleted) return c;
  }
  return nullptr;
}
}  // namespace

void TestKills::Enable(float interval) {
  if (g_enabled) return;
  g_enabled = true;
  auto next = std::make_shared<double>(-1);
  engine::World::Get().AddSystem(engine::Phase::Routines, [interval, next] {
    // Looked up anew each frame, so no pointer is kept across a level change. With no counter the
    // deadline goes back to -1, and the next level waits a full interval before its first hit.
    PuppetCountManager* counter = CurrentCounter();
    if (!counter) {
      *next = -1;
      return;
    }
    double now = engine::Time::realtimeSinceStartup;
    if (*next < 0) *next = now + interval;  // a new level: give it a moment on screen
    if (now < *next) return;
    *next = now + interval;
    if (counter->_puppetsKilled >= counter->totalPuppetsInThisLevel) return;
    ++g_sent;
    GameEvents::HitReceive.Send(counter->transform());
  });
}

int TestKills::KillsSent() { return g_sent; }

}  // namespace smackaroo
