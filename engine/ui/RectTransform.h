#pragma once
// The placement of a UI element: a rectangle laid out inside its parent's rectangle.
//
// Anchors (anchorMin, anchorMax) are fractions of the parent's rectangle. The element's size is
//   (anchorMax - anchorMin) * parent size + sizeDelta
// and its pivot (a fraction of its own rectangle) sits at anchoredPosition from the anchor
// reference point (the anchors' box, interpolated by the pivot). Equal anchors give a fixed
// size; anchors (0,0)-(1,1) with sizeDelta (0,0) fill the parent.
//
// A rect transform is a real transform: world position, rotation and scale work as on any
// object, so under a screen-space canvas the world position of an element IS its position in
// screen pixels (origin bottom left, the pointer's space). Its local position is derived:
//   localPosition.xy = anchor reference + anchoredPosition      (z is kept as it is)
//
// Who wins when both change:
// - The registered fields (what documents, templates and copies carry) decide the first layout
//   of an element: a copy of a template lands where its anchors say, whatever local or world
//   placement was written before that first layout (CreateUIObject lays out at once).
// - After that, a write through the transform API (SetLocalPosition, SetPosition, SetParent keeping
//   the world placement, a tween moving the transform) is taken over into anchoredPosition at
//   the next layout, measured in the parent rectangle that was current when it was written.
// - SetParent without keeping the world placement keeps anchors, size and anchoredPosition, so
//   the element is laid out again in its new parent.
// Fields written directly (templates, reflection) take effect at the next layout pass: the
// UI lays out every canvas before it routes pointer events and before it draws; call
// Canvas::ForceUpdateCanvases() to have world positions right away. The setters below lay the
// element (and, when its size changes, its subtree) out at once.
#include <string>

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
  SMK_CLASS(RectTransform, Transform)
 public:
  RectTransform() = default;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Offsets of the lower-left and upper-right corners from their anchors (stretching layouts).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Makes the element `size` wide (axis 0) or tall (axis 1) with the anchors it has.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in the element's own local space (its pivot at the origin).
  Rect rect() const;
  // The parent's rectangle in the parent's local space; a zero rectangle at the origin when the
  // parent is not a rect transform (or there is none).
  Rect ParentRect() const;
  // World corners: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vec3 out[4]) const;
  // The axis-aligned box around the world corners. Under a screen-space canvas: screen pixels.
  Rect WorldRect() const;
  // A screen (world) point in the element's local space, and whether it lies inside rect().
  Vec2 WorldToLocal(Vec2 worldPoint) const;
  bool ContainsWorldPoint(Vec2 worldPoint) const;

  // Lays this element out now (takes over transform writes, then places it by its fields).
  void ForceLayout();
  // Lays out this element and every rect transform below it, parents first.
  void LayoutSubtree();

  // Engine-internal: the layout pass, with the parent's rectangle already known.
  void LayoutWith(const Rect& parentRect);
  Rect RectIn(const Rect& parentRect) const;
  // Engine-internal, for layout groups and the canvas: writes the layout fields without laying
  // anything out (the layout pass that calls it places the element next).
  void SetLayoutValues(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);
  void SetLayoutSizeDelta(Vec2 sizeDelta);

 private:
  Vec2 AnchorReference(const Rect& parentRect) const;
  // Takes a placement written through the transform API over into anchoredPosition_.
  void Sync() const;
  void ApplyPlacement(const Rect& parentRect);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};

  // What the last layout wrote, to tell our own writes from others'.
  mutable bool laidOut_ = false;
  mutable uint32_t syncedVersion_ = 0;
  mutable Handle syncedParent_;
  mutable Rect syncedParentRect_;
};

// The rect transform of an object, or null when it has a plain transform.
RectTransform* GetRectTransform(const SceneObject* o);
RectTransform* AsRect(Transform* t);

// A new UI object (rect transform, "UI" layer when the project defines one) under `parent`,
// laid out at the parent's centre with the default size. Null parent: a root of the active scene.
RectTransform* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
