/*
 * Combines the alpha and input flags of nested groups, with Resolve recursing to the root and
 * Apply folding in one object at a time.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

SMK_REGISTER(CanvasGroup, "Engine.UI.CanvasGroup") {
  SMK_FIELD(alpha);
  SMK_FIELD(interactable);
  SMK_FIELD(blocksRaycasts);
  SMK_FIELD(ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Apply(const State& parent, const SceneObject* o) {
  State s = parent;
  if (!o) return s;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    if (!c->IsA(CanvasGroup::StaticClass()) || !c->enabled()) continue;
    auto* g = static_cast<CanvasGroup*>(c);
    // Discards the ancestors' state and also that of groups earlier on this same object. Otherwise
    // alphas multiply: 0.5 under 0.5 gives 0.25.
    if (g->ignoreParentGroups) s = State{};
    s.alpha *= Clamp01(g->alpha);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  }
  return s;
}

CanvasGroup::State CanvasGroup::Resolve(const SceneObject* o) {
  // From the root down: the parents' state first, then the groups on `o`.
  return o ? Apply(Resolve(o->parent()), o) : State{};
}

}  // namespace engine
