/*
 * Turns an image's rectangle into coloured, textured triangles for the UI draw list. Populate
 * takes the area from DrawRect, builds each corner in the element's local space and passes it
 * through the transform's matrix, then draws a whole box, a rounded box, a cropped strip or a
 * radial fan. Nothing is cached, so a change to a field shows the next time Populate runs.
 * SetNativeSize is separate: it edits the rect transform's size, which later calls then read.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

SMK_REGISTER(Image, "Engine.UI.Image") {
  SMK_FIELD(sprite);
  SMK_FIELD(type);
  SMK_FIELD(fillMethod);
  SMK_FIELD(fillOrigin);
  SMK_FIELD(fillAmount);
  SMK_FIELD(fillClockwise);
  SMK_FIELD(preserveAspect);
  SMK_FIELD(cornerRadius);
  SMK_METHOD(SetNativeSize);
  r.Method("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetNativeSize() {
  Texture* t = sprite.get();
  RectTransform* rt = rectTransform();
  if (!t || !rt || t->width() <= 0 || t->height() <= 0) return;
  // With anchors 0 to 1 across a parent 300 wide, a picture 128 wide gives sizeDelta.x = 128 - 300
  // = -172; with equal anchors it is simply 128.
  Vec2 am = rt->anchorMin(), ax = rt->anchorMax();
  Rect pr = rt->ParentRect();
  // the size the anchors give is kept out of sizeDelta, so the rectangle ends up the picture's size
  rt->SetSizeDelta({t->width() - (ax.x - am.x) * pr.width, t->height() - (ax.y - am.y) * pr.height});
}

Rect Image::DrawRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  Texture* t = sprite.get();
  // These checks also keep the aspect divisions below away from zero.
  if (!preserveAspect || !t || t->width() <= 0 || t->height() <= 0 || r.width <= 0 || r.height <= 0) return r;
  float pictureAspect = static_cast<float>(t->width()) / t->height();
  float rectAspect = r.width / r.height;
  Vec2 pv = rt->pivot();
  // A 200x100 picture in a 100x100 rectangle has aspect 2 against 1, so it keeps the full width,
  // gets height 50, and a pivot y of 0.5 leaves 25 units below it.
  if (pictureAspect > rectAspect) {
    float h = r.width / pictureAspect;
    return Rect(r.x, r.y + (r.height - h) * pv.y, r.width, h);
  }
  float w = r.height * pictureAspect;
  return Rect(r.x + (r.width - w) * pv.x, r.y, w, r.height);
}

namespace {
// A boundary point of the square [-1,1]^2 in the direction `deg`.
Vec2 SquareBoundary(float deg) {
  float a = deg * kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // The larger component is scaled to exactly 1, which puts the point on an edge: 45 degrees gives
  // (1, 1). It is never zero for a sine and cosine pair.
  float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}
float Wrap360(float d) {
  // fmod keeps the sign of its input, so -45 stays -45 and needs the added turn to become 315.
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}
}  // namespace

void Image::Populate(UIDrawList& out, const UIDrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  // Clamped here as well because the field can be written without going through SetFillAmount.
  float fill = type == ImageType::Filled ? Clamp01(fillAmount) : 1.0f;
  if (fill <= 0) return;

  Texture* tex = sprite.get();
  out.SetState(tex, ctx);
  Color col = DrawColor(ctx);
  const Mat4& m = rt->localToWorldMatrix();
  // Texture coordinates are measured against the whole of r, so a partial fill crops the picture
  // instead of squeezing it.
  auto vert = [&](Vec2 local) {
    Vec3 w = m.MultiplyPoint3x4({local.x, local.y, 0});
    return UIVertex{{w.x, w.y}, {(local.x - r.x) / r.width, (local.y - r.y) / r.height}, col};
  };
  auto quad = [&](float x0, float y0, float x1, float y1) {
    out.AddQuad(vert({x0, y0}), vert({x0, y1}), vert({x1, y1}), vert({x1, y0}));
  };
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;

  // A Filled image rounds its corners only at full amount; below that cornerRadius is ignored.
  if (fill >= 1 || type == ImageType::Simple) {
    float radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
    if (radius <= 0) {
      quad(x0, y0, x1, y1);
      return;
    }
    // the middle band and the two side bands, then a fan of triangles at each corner
    quad(x0 + radius, y0, x1 - radius, y1);
    quad(x0, y0 + radius, x0 + radius, y1 - radius);
    quad(x1 - radius, y0 + radius, x1, y1 - radius);
    // segments per quarter circle: about one per 3 units of arc, between 4 and 16
    int segments = std::clamp(static_cast<int>(radius * 0.5f), 4, 16);
    // The order matches the start angles below: upper right from 0 degrees, upper left from 90,
    // lower left from 180, lower right from 270.
    const Vec2 centres[4] = {{x1 - radius, y1 - radius}, {x0 + radius, y1 - radius},
                             {x0 + radius, y0 + radius}, {x1 - radius, y0 + radius}};
    for (int corner = 0; corner < 4; ++corner) {
      Vec2 c = centres[corner];
      UIVertex vc = vert(c);
      float start = 90.0f * corner * kDeg2Rad;
      for (int i = 0; i < segments; ++i) {
        float a0 = start + (kPi * 0.5f) * i / segments, a1 = start + (kPi * 0.5f) * (i + 1) / segments;
        out.AddTriangle(vc, vert({c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)}),
                        vert({c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}));
      }
    }
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        quad(x1 - r.width * fill, y0, x1, y1);
      else
        quad(x0, y0, x0 + r.width * fill, y1);
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        quad(x0, y1 - r.height * fill, x1, y1);
      else
        quad(x0, y0, x1, y0 + r.height * fill);
      return;
    case FillMethod::Radial360: {
      static const float kOrigins[4] = {-90, 0, 90, 180};
      float start = kOrigins[std::clamp(fillOrigin, 0, 3)];
      float sweep = 360.0f * fill;
      // Angles grow anticlockwise with y pointing up, so clockwise is negative.
      float dir = fillClockwise ? -1.0f : 1.0f;
      // boundary points of the sweep in the square, corners included, in sweep order
      std::vector<Vec2> pts;
      pts.push_back(SquareBoundary(start));
      std::vector<std::pair<float, Vec2>> corners;
      for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float along = Wrap360(dir < 0 ? start - c : c - start);
        // Corners at either end of the sweep are left out, since they would repeat an end point
        // and add an empty triangle.
        if (along > 1e-4f && along < sweep - 1e-4f) corners.push_back({along, SquareBoundary(c)});
      }
      // Corners were tested by rising angle, but the fan needs them in sweep order. From the top,
      // clockwise, at 0.25, only 45 qualifies, giving (0, 1), (1, 1), (1, 0).
      std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
      for (auto& c : corners) pts.push_back(c.second);
      pts.push_back(SquareBoundary(start + dir * sweep));
      Vec2 half{r.width * 0.5f, r.height * 0.5f};
      Vec2 centre{r.x + half.x, r.y + half.y};
      auto toLocal = [&](Vec2 q) { return Vec2{centre.x + q.x * half.x, centre.y + q.y * half.y}; };
      UIVertex vc = vert(centre);
      for (size_t i = 0; i + 1 < pts.size(); ++i) out.AddTriangle(vc, vert(toLocal(pts[i])), vert(toLocal(pts[i + 1])));
      return;
    }
  }
}

}  // namespace engine
