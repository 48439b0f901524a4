/*
 * Holds what drawn elements share: registered fields, the final colour from own colour, tint and
 * group alpha, and the default rectangle hit test, which misses when there is no RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

SMK_REGISTER(Graphic, "Engine.UI.Graphic") {
  SMK_FIELD(color);
  SMK_FIELD(raycastTarget);
}

SMK_REGISTER(RectClipper, "Engine.UI.RectClipper") {}

RectTransform* Graphic::rectTransform() const { return AsRect(transform()); }

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * ctx.alpha};
}

bool Graphic::HitTest(Vec2 p) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(p);
}

}  // namespace engine
