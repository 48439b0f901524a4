#pragma once
// Base of everything a canvas draws: images, text labels, UI particles.
//
// A graphic draws in its object's rectangle, in hierarchy order (a parent before its
// children, earlier siblings before later ones), with its colour times the alpha of the
// panel groups above it. With raycastTarget on it takes touches inside its rectangle (alpha 0
// included), which is how an invisible full-screen image becomes a play area and how a
// panel's background keeps presses from reaching what lies behind it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class UIDrawList;
struct UIDrawContext;

class Graphic : public Behaviour {
  SMK_CLASS(Graphic, Behaviour)
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

  // A multiplier set by the controls that drive this graphic (a button's pressed tint, a
  // toggle's mark shown or hidden). Run-time state: not copied, not saved.
  Color canvasTint() const { return tint_; }
  void SetCanvasTint(Color c) { tint_ = c; }

  // colour x tint, alpha times the groups' alpha.
  Color DrawColor(const UIDrawContext& ctx) const;

  // Appends this graphic's triangles (nothing for an empty rectangle).
  virtual void Populate(UIDrawList& out, const UIDrawContext& ctx) const = 0;
  // Whether a screen point hits the graphic; inside its rectangle by default.
  virtual bool HitTest(Vec2 screenPoint) const;

 private:
  Color tint_ = Color::White();
};

// Clips what its descendants draw, and the touches they take, to its own rectangle (the
// viewport of a scroll view). Clips nest by intersection.
class RectClipper : public Behaviour {
  SMK_CLASS(RectClipper, Behaviour)
};

}  // namespace engine
