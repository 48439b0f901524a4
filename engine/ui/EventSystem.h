#pragma once
// Pointer routing for screen-space UI.
//
// Every frame, in Phase::Input right after the platform has sampled the pointer (so before
// any component's frame step), the event system lays out the canvases and routes the primary
// pointer:
//   press    goes to the top-most element that takes touches: an active, enabled graphic with
//            raycastTarget on, under panel groups that all block touches, inside every clipping
//            parent, hit in drawing order (later siblings and deeper children on top, canvases
//            by sorting order). The press is delivered to the nearest object at or above that
//            element with a pointer-down handler (else a click handler); that object "took"
//            the press. An element without any handler still takes it, so nothing behind it
//            (a full-screen play area, say) sees the press.
//   drag     once the pointer moves dragThreshold pixels, the nearest drag handler at or above
//            the pressed element gets begin-drag and drag calls; if that is another object than
//            the one that took the press (a card inside a scroll view), the pressing object
//            gets its pointer up now and no click follows.
//   release  pointer up goes to the object that took the press, wherever the pointer is now;
//            a click follows when the release is over that same object's click handler.
// Handlers are the interfaces below, implemented by components; only active, enabled
// components receive calls. A press and a release in the same frame (a short tap) give down,
// up and click in that frame.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the last frame
  Ref<SceneObject> pointerEnter;     // top-most element under the pointer that takes touches
  Ref<SceneObject> rawPointerPress;  // the element the press hit
  Ref<SceneObject> pointerPress;     // the object that took the press
  Ref<SceneObject> pointerDrag;      // the object that drags with this press, if any
  bool eligibleForClick = false;
  bool dragging = false;
  float clickTime = 0;  // real time of the last click
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// One frame of the primary pointer.
struct PointerSample {
  Vec2 position;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  bool held = false;
};

class EventSystem {
 public:
  static EventSystem& Get();

  // The top-most element under a screen point that takes touches, or null.
  SceneObject* Raycast(Vec2 screenPoint) const;
  // Every element under the point that takes touches, top-most first.
  std::vector<SceneObject*> RaycastAll(Vec2 screenPoint) const;
  // Whether the pointer was over an element that takes touches when last routed.
  bool IsPointerOverUI() const { return static_cast<bool>(data_.pointerEnter); }
  const PointerEventData& pointer() const { return data_; }

  // Routes one frame of pointer input (the Phase::Input step calls it with the platform's
  // pointer; tests may call it directly).
  void Process(const PointerSample& sample);
  // Forgets the press in progress without sending anything (World resets).
  void Reset();

  // Movement in pixels before a press turns into a drag.
  float dragThreshold = 10;
  // Off: the Phase::Input step routes nothing (the pointer still reaches Input readers).
  bool routeInput = true;

  // The nearest object at or above `o` with an active, enabled component implementing H.
  template <class H>
  static SceneObject* FindHandler(SceneObject* o);
  // Calls fn on every active, enabled component of `o` implementing H; true if there was one.
  template <class H>
  static bool Execute(SceneObject* o, const std::function<void(H*)>& fn);

 private:
  EventSystem() = default;
  void Press(SceneObject* hit);
  void Release(SceneObject* hit, bool cancelled);
  void Move();

  PointerEventData data_;
  bool pressing_ = false;
  bool hasPosition_ = false;
};

template <class H>
SceneObject* EventSystem::FindHandler(SceneObject* o) {
  for (SceneObject* p = o; p; p = p->parent())
    for (size_t i = 0; i < p->componentCount(); ++i) {
      Component* c = p->componentAt(i);
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return p;
    }
  return nullptr;
}

template <class H>
bool EventSystem::Execute(SceneObject* o, const std::function<void(H*)>& fn) {
  if (!o) return false;
  std::vector<Ref<Component>> targets;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) targets.emplace_back(c);
  }
  for (auto& r : targets) {
    Component* c = r.get();
    if (c && c->isActiveAndEnabled()) fn(dynamic_cast<H*>(c));
  }
  return !targets.empty();
}

}  // namespace engine
