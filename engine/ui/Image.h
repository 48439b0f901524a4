#pragma once
// An image: a picture (or plain colour) in its rectangle, optionally filled in part.
//
// type Simple draws the whole picture. type Filled draws fillAmount (0..1) of it:
//   Horizontal   from the left (fillOrigin 0) or the right (1)
//   Vertical     from the bottom (0) or the top (1)
//   Radial360    a sweep around the centre starting at the bottom (0), right (1), top (2) or
//                left (3), clockwise unless fillClockwise is off; the angle is measured as if
//                the rectangle were square, so 0.125 from the top reaches a corner.
// fillAmount has no effect on a Simple image. preserveAspect fits the picture into the
// rectangle without stretching, placed by the pivot. SetNativeSize makes the rectangle the
// picture's size in pixels (nothing without a picture).
// cornerRadius > 0 (canvas units) rounds the corners of a whole (Simple or fully filled) image:
// the rectangle is drawn as a rounded box, each corner a quarter circle of that radius (at
// most half the shorter side), its picture mapped as on the square rectangle.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class ImageType { Simple, Filled };
SMK_ENUM(ImageType, "Engine.UI.ImageType", Simple, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
SMK_ENUM(FillMethod, "Engine.UI.FillMethod", Horizontal, Vertical, Radial360)

class Image : public Graphic {
  SMK_CLASS(Image, Graphic)
 public:
  Ref<Texture> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float cornerRadius = 0;

  float GetFillAmount() const { return fillAmount; }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }
  void SetNativeSize();

  // The rectangle (local space) the picture is drawn in: rect(), or its aspect-fitted part.
  Rect DrawRect() const;
  void Populate(UIDrawList& out, const UIDrawContext& ctx) const override;
};

}  // namespace engine
