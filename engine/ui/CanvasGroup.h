#pragma once
// A panel group: alpha, interactivity and touch blocking for a whole subtree.
//
// Groups multiply down the tree: an element's alpha is the product of the alphas of every
// enabled group on its own object and its ancestors; it is interactable only when all of them
// are interactable and takes touches only when all of them block touches. A group with
// ignoreParentGroups stops the walk: the groups above it no longer count.
// Alpha 0 hides but still takes touches while blocksRaycasts is on (the panel helpers turn
// both off together).
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
  SMK_CLASS(CanvasGroup, Behaviour)
 public:
  float alpha = 1;  // clamped to [0, 1] where it is used
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined state of every group that applies to `o`.
  static State Resolve(const SceneObject* o);
  // `parent` combined with the groups on `o` itself, for walks from the root down. A group
  // that ignores its parents' groups starts again from the full state.
  static State Apply(const State& parent, const SceneObject* o);
};

}  // namespace engine
