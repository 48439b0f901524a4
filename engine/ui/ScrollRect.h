#pragma once
// A scroll view: `content` moves inside `viewport` (its own rectangle when none is set) as the
// player drags, and glides on with inertia after the release (real time).
//
// verticalNormalizedPosition is 1 with the content's top at the viewport's top and 0 with its
// bottom at the viewport's bottom (horizontalNormalizedPosition: 0 left, 1 right). Content that
// fits in the viewport sits at the top (left) and reads 1 (0). With movementType Clamped the
// content never leaves that range; Unrestricted lets it go anywhere.
//
// `content` can be replaced at any time (a tab system showing another page); positions are
// measured on the content at hand. Drags reach the scroll view from anything inside it, so a
// drag that starts on a button scrolls (and the button does not click). Put a RectClipper on
// the viewport so the content is cut off at its edges.
#include "engine/core/Component.h"
#include "engine/data/CallbackList.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Clamped };
SMK_ENUM(ScrollMovement, "Engine.UI.ScrollMovement", Unrestricted, Clamped)

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  SMK_CLASS(ScrollRect, Behaviour)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  Vec2 velocity;                    // content units per second, run-time

  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  void StopMovement() { velocity = {}; }
  RectTransform* viewRect() const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnLateFrame() override;
  void OnDisabled() override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  // Content and viewport boxes in the viewport's local space.
  bool GetBounds(Bounds& view, Bounds& content) const;
  // Moves the content by `delta` measured in the viewport's local space.
  void MoveContent(Vec2 delta);
  // What it takes to bring the content back into the clamped range (zero when it is in).
  Vec2 ClampOffset() const;
  void SetNormalized(int axis, float v);
  float GetNormalized(int axis) const;

  bool dragging_ = false;
  Vec2 lastDragLocal_;
  Vec2 prevContentPos_;
  bool havePrev_ = false;
};

}  // namespace engine
