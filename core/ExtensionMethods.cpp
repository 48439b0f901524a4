/*
 * Transform and canvas helpers that do nothing when the object to change is null. The canvas ones
 * share two local functions, one writing the group's values directly and one fading by tween.
 * Tweens are filed under the object they animate, and the animated helpers first kill what already
 * runs on it. Their callbacks run on later frames, so they capture a handle instead of the raw
 * pointer.
 */
#include "core/ExtensionMethods.h"

#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Helpers {

void ExtensionMethods::SetGlobalScale(engine::Transform* transform, engine::Vec3 scale) {
  if (!transform) return;
  // At local scale one, the world scale read next is what the parents alone contribute. Under a
  // parent scaled by 2, a wanted 3 becomes 3 / 2 = 1.5.
  transform->SetLocalScale({1, 1, 1});
  engine::Vec3 world = transform->lossyScale();
  // An axis whose parent scale is 0 cannot be divided out, so the wanted value is taken as the
  // local one.
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  transform->SetLocalScale({div(scale.x, world.x), div(scale.y, world.y), div(scale.z, world.z)});
}

void ExtensionMethods::ZeroOutThePosAndRot(engine::Transform* transform, engine::Transform* parent) {
  if (!transform) return;
  // Reparenting comes first: it recomputes the local values to keep the world placement, which
  // would overwrite zeros written earlier.
  transform->SetParent(parent, true);
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalEulerAngles({0, 0, 0});
}

namespace {
void SetGroup(engine::CanvasGroup* group, float alpha, bool on) {
  group->alpha = alpha;
  group->interactable = on;
  group->blocksRaycasts = on;
}

void FadeGroup(engine::CanvasGroup* group, float to, bool on) {
  // Without this, an earlier fade still running would write the same alpha towards its own target.
  engine::Tweens::Kill(group);
  group->interactable = on;
  group->blocksRaycasts = on;
  engine::Ref<engine::CanvasGroup> ref(group);
  engine::Tweens::To<float>(
      group, [ref] { return ref ? ref->alpha : 0.0f; },
      [ref](float a) {
        if (ref) ref->alpha = a;
      },
      to, 0.25f);
}
}  // namespace

void ExtensionMethods::HideCanvas(engine::CanvasGroup* group) {
  if (group) SetGroup(group, 0, false);
}

void ExtensionMethods::ShowCanvas(engine::CanvasGroup* group) {
  if (group) SetGroup(group, 1, true);
}

void ExtensionMethods::SmoothHideCanvas(engine::CanvasGroup* group) {
  if (group) FadeGroup(group, 0, false);
}

void ExtensionMethods::SmoothShowCanvas(engine::CanvasGroup* group) {
  if (group) FadeGroup(group, 1, true);
}

void ExtensionMethods::CenterTheRect(engine::RectTransform* rect) {
  if (!rect) return;
  engine::Tweens::Kill(rect);
  engine::Ref<engine::RectTransform> ref(rect);
  const engine::Vec2 centre{0.5f, 0.5f};
  engine::Tweens::To<engine::Vec2>(
      rect, [ref] { return ref ? ref->anchorMin() : engine::Vec2{}; },
      [ref](engine::Vec2 v) {
        if (ref) ref->SetAnchorMin(v);
      },
      centre, 0.5f)
      .SetEase(engine::Ease::Linear);
  engine::Tweens::To<engine::Vec2>(
      rect, [ref] { return ref ? ref->anchorMax() : engine::Vec2{}; },
      [ref](engine::Vec2 v) {
        if (ref) ref->SetAnchorMax(v);
      },
      centre, 0.5f)
      .SetEase(engine::Ease::Linear);
  engine::Tweens::LocalMove(rect, {0, 0, 0}, 0.5f).SetEase(engine::Ease::Linear);
}

}  // namespace Torvik::Smackaroo::Scripts::Helpers
