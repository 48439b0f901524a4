#pragma once
// Tweens of UI values, with the UI object as the tween's target, so Tweens::Kill(group),
// Tweens::Kill(rect) or Tweens::Kill(image) stops them (a rect's anchor tweens die with its
// transform moves). Options chain on the returned handle as on any tween.
#include "engine/tweens/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

struct UITweens {
  // A panel group's alpha from its current value.
  static TweenHandle Fade(CanvasGroup* group, float alpha, float duration);
  // A graphic's colour, or only its alpha.
  static TweenHandle Color(Graphic* g, engine::Color end, float duration);
  static TweenHandle Fade(Graphic* g, float alpha, float duration);
  // An image's fill amount.
  static TweenHandle FillAmount(Image* image, float end, float duration);
  // A rect's anchors, anchored position and size.
  static TweenHandle AnchorMin(RectTransform* rt, Vec2 end, float duration);
  static TweenHandle AnchorMax(RectTransform* rt, Vec2 end, float duration);
  static TweenHandle AnchorPos(RectTransform* rt, Vec2 end, float duration);
  static TweenHandle SizeDelta(RectTransform* rt, Vec2 end, float duration);
};

}  // namespace engine
