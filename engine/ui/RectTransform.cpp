/*
 * Turns anchors, pivot, size and offset into a local position inside the parent's rectangle, and
 * turns outside moves of the transform back into an offset. ApplyPlacement does the first and Sync
 * the second; both remember the transform version, parent and parent rectangle they worked with. A
 * setter calls Sync before it changes a field, because a move made earlier belongs to the old
 * values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProjectSettings.h"
#include "engine/ui/Layout.h"

namespace engine {

SMK_REGISTER(RectTransform, "Engine.UI.RectTransform") {
  r.Field<&RectTransform::anchorMin_>("anchorMin");
  r.Field<&RectTransform::anchorMax_>("anchorMax");
  r.Field<&RectTransform::pivot_>("pivot");
  r.Field<&RectTransform::anchoredPosition_>("anchoredPosition");
  r.Field<&RectTransform::sizeDelta_>("sizeDelta");
}

namespace {
Handle ParentHandle(const Transform* t) {
  Transform* p = t->parent();
  return p ? p->handle() : Handle{};
}
}  // namespace

RectTransform* AsRect(Transform* t) {
  return (t && t->IsA(RectTransform::StaticClass())) ? static_cast<RectTransform*>(t) : nullptr;
}

RectTransform* GetRectTransform(const SceneObject* o) { return o ? AsRect(o->transform()) : nullptr; }

RectTransform* CreateUIObject(const std::string& name, Transform* parent) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* rt = static_cast<RectTransform*>(o->ReplaceTransform(std::make_unique<RectTransform>()));
  int ui = ProjectSettings::Get().NameToLayer("UI");
  if (ui >= 0) o->SetLayer(ui);
  // Laying out here sets laidOut_, so a position the caller writes next counts as a move and is
  // kept.
  rt->ForceLayout();
  return rt;
}

// ------------------------------------------------------------------ geometry

Rect RectTransform::ParentRect() const {
  RectTransform* p = AsRect(parent());
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
  // Stretching adds to sizeDelta: anchors 0 to 1 in an 800 wide parent with sizeDelta -20 give
  // 780, and a pivot of 0.5 puts the left edge at -390.
  Vec2 size{(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  Vec2 lo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vec2 hi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Mat4& m = localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
  out[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
  out[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
  out[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

Rect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vec2 RectTransform::WorldToLocal(Vec2 p) const {
  // The element's plane is z = its own z; screen points have no depth, so project along z.
  Mat4 inv = worldToLocalMatrix();
  // Two points on the screen line through p are taken into local space, and the line is cut with
  // the local plane z = 0. If it runs parallel to that plane there is no cut, and the first
  // point's x and y are returned.
  Vec3 a = inv.MultiplyPoint3x4({p.x, p.y, 0});
  Vec3 b = inv.MultiplyPoint3x4({p.x, p.y, 1});
  Vec3 d = b - a;
  if (std::fabs(d.z) > 1e-6f) {
    float t = -a.z / d.z;
    a = a + d * t;
  }
  return {a.x, a.y};
}

bool RectTransform::ContainsWorldPoint(Vec2 p) const {
  Rect r = rect();
  if (r.width <= 0 || r.height <= 0) return false;
  Vec2 l = WorldToLocal(p);
  return l.x >= r.x && l.x <= r.x + r.width && l.y >= r.y && l.y <= r.y + r.height;
}

// ------------------------------------------------------------------ placement

void RectTransform::Sync() const {
  if (version() == syncedVersion_) return;
  // Before its first layout the fields decide: a document or a template copy is placed by its
  // anchors, whatever local position its loader wrote on the way.
  if (!laidOut_) return;
  Handle ph = ParentHandle(this);
  // A move is measured in the rectangle it was made in. With the anchors at the right edge of an
  // 800 wide centred parent the reference is 400, so local x 390 becomes -10; against a parent
  // since grown to 1000 it would become -110. Under a different parent the old rectangle no longer
  // applies.
  Rect pr = ph == syncedParent_ ? syncedParentRect_ : ParentRect();
  Vec3 lp = localPosition();
  Vec2 ref = AnchorReference(pr);
  anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
  syncedVersion_ = version();
  syncedParent_ = ph;
  syncedParentRect_ = pr;
}

void RectTransform::ApplyPlacement(const Rect& pr) {
  // Must come first, or a move made since the last layout would be overwritten by the old offset.
  Sync();
  Vec2 ref = AnchorReference(pr);
  Vec3 lp = localPosition();
  Vec3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
  if (!(lp == want)) SetLocalPosition(want);
  laidOut_ = true;
  // Read after SetLocalPosition, so that the next Sync does not take this write for an outside
  // move.
  syncedVersion_ = version();
  syncedParent_ = ParentHandle(this);
  syncedParentRect_ = pr;
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::ForceLayout() { ApplyPlacement(ParentRect()); }

void RectTransform::LayoutSubtree() { ui_detail::LayoutTree(this, ParentRect()); }

void RectTransform::LayoutWith(const Rect& parentRect) { ApplyPlacement(parentRect); }

void RectTransform::SetLayoutValues(Vec2 amin, Vec2 amax, Vec2 sd, Vec2 ap) {
  // Marks an earlier outside move as dealt with, so the next layout does not overwrite the new
  // offset with it.
  Sync();
  anchorMin_ = amin;
  anchorMax_ = amax;
  sizeDelta_ = sd;
  anchoredPosition_ = ap;
}

void RectTransform::SetLayoutSizeDelta(Vec2 sd) {
  Sync();
  sizeDelta_ = sd;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Sync();
  anchorMin_ = v;
  LayoutSubtree();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  anchorMax_ = v;
  LayoutSubtree();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  LayoutSubtree();
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  pivot_ = v;
  LayoutSubtree();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Sync();
  anchoredPosition_ = v;
  // Children measure against this element's size, which has not changed, so the subtree needs no
  // pass.
  ApplyPlacement(ParentRect());
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  sizeDelta_ = v;
  LayoutSubtree();
}

Vec2 RectTransform::offsetMin() const {
  Rect r = rect();
  Vec2 ap = anchoredPosition();
  // lower-left corner relative to the anchorMin point
  Rect pr = ParentRect();
  Vec2 ref = AnchorReference(pr);
  Vec2 anchorLo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  return {ref.x + ap.x + r.x - anchorLo.x, ref.y + ap.y + r.y - anchorLo.y};
}

Vec2 RectTransform::offsetMax() const {
  Rect r = rect();
  Vec2 ap = anchoredPosition();
  Rect pr = ParentRect();
  Vec2 ref = AnchorReference(pr);
  Vec2 anchorHi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  return {ref.x + ap.x + r.x + r.width - anchorHi.x, ref.y + ap.y + r.y + r.height - anchorHi.y};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  Sync();
  // Only the lower-left corner moves. With pivot 0.5 and d 10 the size shrinks by 10 and the pivot
  // moves by 5: the left edge goes 5 + 5 to the right, the right edge 5 - 5, which is nothing.
  sizeDelta_ = sizeDelta_ - d;
  anchoredPosition_ = anchoredPosition_ + Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  LayoutSubtree();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  Sync();
  sizeDelta_ = sizeDelta_ + d;
  anchoredPosition_ = anchoredPosition_ + Vec2{d.x * pivot_.x, d.y * pivot_.y};
  LayoutSubtree();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // Solves the size formula for sizeDelta: with anchors spanning half of an 800 wide parent, a
  // width of 300 needs 300 - 400 = -100.
  Rect pr = ParentRect();
  Vec2 sd = sizeDelta_;
  if (axis == 0)
    sd.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
  else
    sd.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
  SetSizeDelta(sd);
}

}  // namespace engine
