/*
 * Scrolls by changing the content's anchored position, while measuring in the viewport's local
 * space. GetBounds supplies both boxes, MoveContent converts a shift into the space of the
 * content's parent, and ClampOffset says how far the content is out of range. Drag events move the
 * content directly; OnLateFrame derives a velocity from that motion, glides with it after the
 * release, and clamps last, so content resized or replaced meanwhile is pulled back too.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SMK_REGISTER(ScrollRect, "Engine.UI.ScrollRect") {
  SMK_FIELD(content);
  SMK_FIELD(viewport);
  SMK_FIELD(horizontal);
  SMK_FIELD(vertical);
  SMK_FIELD(movementType);
  SMK_FIELD(inertia);
  SMK_FIELD(decelerationRate);
  r.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
             &ScrollRect::SetVerticalNormalizedPosition);
  r.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
             &ScrollRect::SetHorizontalNormalizedPosition);
  SMK_METHOD(StopMovement);
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return AsRect(transform());
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& cb) const {
  RectTransform* vp = viewRect();
  RectTransform* ct = content.get();
  if (!vp || !ct) return false;
  Rect vr = vp->rect();
  view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  Vec3 corners[4];
  ct->GetWorldCorners(corners);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& c : corners) {
    Vec2 l = vp->WorldToLocal({c.x, c.y});
    lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
    hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
  }
  cb = {lo, hi};
  return true;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* vp = viewRect();
  RectTransform* ct = content.get();
  if (!vp || !ct || (delta.x == 0 && delta.y == 0)) return;
  // anchoredPosition is measured in the content's parent, so the shift goes through world space
  // into that one: 10 viewport units become 5 if the parent is scaled by 2 against the viewport.
  Vec3 world = vp->localToWorldMatrix().MultiplyVector({delta.x, delta.y, 0});
  Vec3 local = world;
  if (Transform* p = ct->parent()) local = p->worldToLocalMatrix().MultiplyVector(world);
  ct->SetAnchoredPosition(ct->anchoredPosition() + Vec2{local.x, local.y});
}

Vec2 ScrollRect::ClampOffset() const {
  Bounds v, c;
  if (movementType != ScrollMovement::Clamped || !GetBounds(v, c)) return {};
  Vec2 off;
  if (horizontal) {
    if (c.max.x - c.min.x <= v.max.x - v.min.x)
      off.x = v.min.x - c.min.x;
    else if (c.min.x > v.min.x)
      off.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x)
      off.x = v.max.x - c.max.x;
  }
  if (vertical) {
    // Content that fits is handled first, as it has no range to move in: 60 high at 0 to 60 in a
    // view of 0 to 100, it gets 40 and ends at the top. Taller content at -150 to 50 gets 50,
    // which closes the gap above it.
    if (c.max.y - c.min.y <= v.max.y - v.min.y)
      off.y = v.max.y - c.max.y;
    else if (c.max.y < v.max.y)
      off.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y)
      off.y = v.min.y - c.min.y;
  }
  // Rounding leftovers count as in range, because OnLateFrame stops the glide on any nonzero
  // offset.
  if (std::fabs(off.x) < 1e-4f) off.x = 0;
  if (std::fabs(off.y) < 1e-4f) off.y = 0;
  return off;
}

float ScrollRect::GetNormalized(int axis) const {
  Bounds v, c;
  if (!GetBounds(v, c)) return axis == 1 ? 1.0f : 0.0f;
  float cs = axis == 0 ? c.max.x - c.min.x : c.max.y - c.min.y;
  float vs = axis == 0 ? v.max.x - v.min.x : v.max.y - v.min.y;
  float hidden = cs - vs;
  if (hidden <= 1e-4f) return axis == 1 ? 1.0f : 0.0f;
  // A view of 0 to 100 over content of -50 to 150 hides 100 units, 50 of them below, which reads
  // 0.5. Unrestricted content can read outside 0 to 1.
  float below = axis == 0 ? v.min.x - c.min.x : v.min.y - c.min.y;
  return below / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  Bounds v, c;
  if (!GetBounds(v, c)) return;
  float cs = axis == 0 ? c.max.x - c.min.x : c.max.y - c.min.y;
  float vs = axis == 0 ? v.max.x - v.min.x : v.max.y - v.min.y;
  float hidden = cs - vs;
  Vec2 delta;
  if (hidden <= 1e-4f) {
    // fits: top (left) aligned
    if (axis == 0)
      delta.x = v.min.x - c.min.x;
    else
      delta.y = v.max.y - c.max.y;
  } else {
    if (movementType == ScrollMovement::Clamped) value = Clamp01(value);
    // With the view at 0 to 100 and content at -50 to 150, a value of 0.25 wants the lower edge at
    // -25, a move of 25.
    float want = (axis == 0 ? v.min.x : v.min.y) - value * hidden;
    if (axis == 0)
      delta.x = want - c.min.x;
    else
      delta.y = want - c.min.y;
  }
  MoveContent(delta);
  if (axis == 0)
    velocity.x = 0;
  else
    velocity.y = 0;
}

float ScrollRect::verticalNormalizedPosition() const { return GetNormalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
float ScrollRect::horizontalNormalizedPosition() const { return GetNormalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* vp = viewRect();
  if (!vp) return;
  StopMovement();
  dragging_ = true;
  lastDragLocal_ = vp->WorldToLocal(e.pressPosition);  // the content follows the finger from where it pressed
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* vp = viewRect();
  if (!dragging_ || !vp) return;
  Vec2 local = vp->WorldToLocal(e.position);
  Vec2 d = local - lastDragLocal_;
  // Updated even when the clamp below undoes the move, so content held at an edge follows as soon
  // as the pointer turns back.
  lastDragLocal_ = local;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  MoveContent(d);
  MoveContent(ClampOffset());
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisabled() {
  dragging_ = false;
  // The content may move while this is off, and the old position would then read as a burst of
  // speed.
  havePrev_ = false;
  velocity = {};
}

void ScrollRect::OnLateFrame() {
  Bounds v, c;
  if (!GetBounds(v, c)) return;
  float dt = Time::unscaledDeltaTime;
  if (dt <= 0) return;
  if (dragging_) {
    if (havePrev_) {
      Vec2 now = c.min - prevContentPos_;
      Vec2 inst{now.x / dt, now.y / dt};
      // Smooths over frames: at dt 0.02 a move of 4 units is 200 per second, and k 0.2 takes a
      // velocity of 0 to 40.
      float k = std::min(1.0f, dt * 10);
      velocity = velocity + (inst - velocity) * k;
    }
  } else if (inertia && (velocity.x != 0 || velocity.y != 0)) {
    // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of 0.5 s
    // multiply to the rate itself. The decay alone would only approach zero, hence the cut-off at
    // 1.
    velocity = velocity * std::pow(decelerationRate, dt);
    if (std::fabs(velocity.x) < 1) velocity.x = 0;
    if (std::fabs(velocity.y) < 1) velocity.y = 0;
    Vec2 d = velocity * dt;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveContent(d);
  } else {
    velocity = {};
  }
  Vec2 off = ClampOffset();
  if (off.x != 0) velocity.x = 0;
  if (off.y != 0) velocity.y = 0;
  MoveContent(off);
  if (GetBounds(v, c)) {
    prevContentPos_ = c.min;
    havePrev_ = true;
  }
}

}  // namespace engine
