// AnimationPlayer: animation events of the frame, sent once evaluation is done.
#include "engine/animation/AnimationPlayer.h"

namespace engine {

// ------------------------------------------------------------------------ events

void AnimationPlayer::FireEvents() {
  if (pending_.empty()) return;
  // The list is moved out first, so a handler that evaluates this player again fills a fresh
  // pending_ instead of changing the list being walked.
  std::vector<PendingEvent> events = std::move(pending_);
  pending_.clear();
  Ref<AnimationPlayer> self(this);
  for (auto& pe : events) {
    if (!self) return;
    SceneObject* go = sceneObject();
    // Components are gathered anew for each event and held by Ref, so a handler may add or destroy
    // some; one added by a handler is first considered for the next event.
    std::vector<Ref<Component>> comps;
    for (size_t i = 0; i < go->componentCount(); ++i) comps.emplace_back(go->componentAt(i));
    bool received = false;
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || !c->IsA(Behaviour::StaticClass()) || !c->isActiveAndEnabled()) continue;
      const MethodInfo* m = c->GetClass().FindMethod(pe.event.functionName);
      if (!m) continue;
      received = true;
      m->invoke(c, pe.event.ArgumentFor(m->arg));
      // A handler may destroy the player, so no member is touched after a call until self is
      // checked.
      if (!self) return;
    }
    if (!received)
      WarnOnce("event:" + pe.event.functionName, Who() + ": animation event '" + pe.event.functionName +
                                                     "' of clip '" + pe.clipName + "' has no receiver");
  }
}

}  // namespace engine
