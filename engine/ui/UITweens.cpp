/*
 * Builds each tween by giving Tweens::To a getter, a setter, an end value and a duration. The
 * lambdas hold their own copies of a Ref made from the raw pointer, because they run long after
 * the call has returned. Once that Ref tests false, the getter yields zero or a default value and
 * the setter writes nothing.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Each getter/setter re-resolves its object: a tween outliving its target must not touch it
// (the tween library also ends tweens of destroyed targets, this is belt and braces).

TweenHandle UITweens::Fade(CanvasGroup* group, float alpha, float duration) {
  Ref<CanvasGroup> ref(group);
  return Tweens::To<float>(
      group, [ref] { return ref ? ref->alpha : 0.0f; }, [ref](float a) { if (ref) ref->alpha = a; }, alpha, duration);
}

TweenHandle UITweens::Color(Graphic* g, engine::Color end, float duration) {
  Ref<Graphic> ref(g);
  return Tweens::To<engine::Color>(
      g, [ref] { return ref ? ref->color : engine::Color{}; }, [ref](engine::Color c) { if (ref) ref->color = c; }, end,
      duration);
}

// Writes only color.a, so red, green and blue stay free for other code. A Color tween on the same
// graphic writes alpha too, so of two running together the later setter wins.
TweenHandle UITweens::Fade(Graphic* g, float alpha, float duration) {
  Ref<Graphic> ref(g);
  return Tweens::To<float>(
      g, [ref] { return ref ? ref->color.a : 0.0f; }, [ref](float a) { if (ref) ref->color.a = a; }, alpha, duration);
}

// Reads the field but writes through SetFillAmount, whereas the fades above assign their fields
// directly.
TweenHandle UITweens::FillAmount(Image* image, float end, float duration) {
  Ref<Image> ref(image);
  return Tweens::To<float>(
      image, [ref] { return ref ? ref->fillAmount : 0.0f; }, [ref](float f) { if (ref) ref->SetFillAmount(f); }, end,
      duration);
}

// Moves one anchor only. Shifting a whole anchored rect takes this and AnchorMax together, with
// equal durations to keep them in step.
TweenHandle UITweens::AnchorMin(RectTransform* rt, Vec2 end, float duration) {
  Ref<RectTransform> ref(rt);
  return Tweens::To<Vec2>(
      rt, [ref] { return ref ? ref->anchorMin() : Vec2{}; }, [ref](Vec2 v) { if (ref) ref->SetAnchorMin(v); }, end,
      duration);
}

TweenHandle UITweens::AnchorMax(RectTransform* rt, Vec2 end, float duration) {
  Ref<RectTransform> ref(rt);
  return Tweens::To<Vec2>(
      rt, [ref] { return ref ? ref->anchorMax() : Vec2{}; }, [ref](Vec2 v) { if (ref) ref->SetAnchorMax(v); }, end,
      duration);
}

TweenHandle UITweens::AnchorPos(RectTransform* rt, Vec2 end, float duration) {
  Ref<RectTransform> ref(rt);
  return Tweens::To<Vec2>(
      rt, [ref] { return ref ? ref->anchoredPosition() : Vec2{}; },
      [ref](Vec2 v) { if (ref) ref->SetAnchoredPosition(v); }, end, duration);
}

TweenHandle UITweens::SizeDelta(RectTransform* rt, Vec2 end, float duration) {
  Ref<RectTransform> ref(rt);
  return Tweens::To<Vec2>(
      rt, [ref] { return ref ? ref->sizeDelta() : Vec2{}; }, [ref](Vec2 v) { if (ref) ref->SetSizeDelta(v); }, end,
      duration);
}

}  // namespace engine
