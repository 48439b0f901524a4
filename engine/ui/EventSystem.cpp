/*
 * Turns each pointer sample into down, up, click and drag calls on scene objects. Process brings
 * the layout up to date, finds the top-most hit by walking the collected graphics backwards, and
 * hands over to Press, Move or Release. These share data_ and pressing_: Press notes who took the
 * press and who may drag, Move starts and feeds the drag, and Release ends both and decides on the
 * click. Handlers can destroy objects, so targets are held as weak references across calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Allocated once and not deleted, so the reference stays valid during static destruction too.
EventSystem& EventSystem::Get() {
  static EventSystem* es = new EventSystem();
  return *es;
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<ui_detail::GraphicEntry> entries;
  ui_detail::CollectGraphics(entries);
  std::vector<SceneObject*> out;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !it->blocksRaycasts) continue;
    if (it->ctx.clipped && !it->ctx.clip.Contains(p)) continue;
    if (!g->HitTest(p)) continue;
    SceneObject* o = g->sceneObject();
    // Only neighbouring repeats are dropped: an object with two graphics in a row is listed once.
    if (out.empty() || out.back() != o) out.push_back(o);
  }
  return out;
}

SceneObject* EventSystem::Raycast(Vec2 p) const {
  static Scratch<ui_detail::GraphicEntry> scratch;
  ScratchLease<ui_detail::GraphicEntry> lease(scratch);
  std::vector<ui_detail::GraphicEntry>& entries = *lease;
  ui_detail::CollectGraphics(entries);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !it->blocksRaycasts) continue;
    if (it->ctx.clipped && !it->ctx.clip.Contains(p)) continue;
    if (g->HitTest(p)) return g->sceneObject();
  }
  return nullptr;
}

void EventSystem::Reset() {
  data_ = PointerEventData{};
  pressing_ = false;
  // Without a known position the next sample gets a zero delta instead of a jump from the old
  // place.
  hasPosition_ = false;
}

void EventSystem::Process(const PointerSample& s) {
  Canvas::ForceUpdateCanvases();
  data_.delta = hasPosition_ ? s.position - data_.position : Vec2{};
  data_.position = s.position;
  hasPosition_ = true;
  // Handlers may destroy what was hit, so it is held weakly across their calls.
  Ref<SceneObject> hit(Raycast(s.position));
  data_.pointerEnter = hit;

  if (s.pressed) {
    // Must run before Press, which overwrites the targets that the old press still needs for its
    // pointer up.
    if (pressing_) Release(hit.get(), true);  // a release we never saw
    Press(hit.get());
  }
  if (pressing_ && !s.pressed) Move();
  if (pressing_ && s.released) {
    // Hit-tests again, because handlers run by Press or Move above may have changed what lies
    // under the pointer.
    Release(Raycast(s.position), false);
  } else if (pressing_ && !s.held && !s.pressed) {
    Release(hit.get(), true);  // the pointer went away without a release (focus lost)
  }
}

void EventSystem::Press(SceneObject* hit) {
  pressing_ = true;
  data_.pressPosition = data_.position;
  data_.delta = {};
  data_.eligibleForClick = true;
  data_.dragging = false;
  data_.rawPointerPress = hit;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  if (!hit) return;
  SceneObject* pressed = FindHandler<IPointerDownHandler>(hit);
  // The fallback lets an object with only a click handler take the press, which Release needs to
  // match the click.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  data_.pointerPress = pressed;
  data_.pointerDrag = FindHandler<IDragHandler>(hit);
  if (pressed) {
    PointerEventData e = data_;
    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
  }
}

void EventSystem::Move() {
  Ref<SceneObject> dragRef = data_.pointerDrag;
  if (!dragRef) return;
  if (!data_.dragging) {
    // Measured from where the press began, so slow movement adds up: at a threshold of 10, an
    // offset of (6, 8) has length 10 and starts the drag.
    if ((data_.position - data_.pressPosition).Length() < dragThreshold) return;
    data_.dragging = true;
    SceneObject* pressed = data_.pointerPress.get();
    // When the same object takes the press and the drag, it keeps both, and a release over it can
    // still click.
    if (pressed && pressed != dragRef.get()) {
      PointerEventData e = data_;
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
      data_.eligibleForClick = false;
      data_.pointerPress = nullptr;
    }
    PointerEventData e = data_;
    Execute<IBeginDragHandler>(dragRef.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
  }
  if (data_.dragging && (data_.delta.x != 0 || data_.delta.y != 0)) {
    PointerEventData e = data_;
    Execute<IDragHandler>(dragRef.get(), [&](IDragHandler* h) { h->OnDrag(e); });
  }
}

void EventSystem::Release(SceneObject* hitObject, bool cancelled) {
  pressing_ = false;
  // The pointer-up handlers may destroy the pressed or the hit object: hold both weakly.
  Ref<SceneObject> hit(hitObject);
  Ref<SceneObject> pressed = data_.pointerPress;
  PointerEventData e = data_;
  if (pressed) Execute<IPointerUpHandler>(pressed.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
  // The nearest click handler under the release must be the very object that took the press. A
  // child with only a pointer-down handler therefore gives no click to a clickable parent.
  if (!cancelled && pressed && hit && data_.eligibleForClick && FindHandler<IPointerClickHandler>(hit.get()) == pressed.get()) {
    data_.clickTime = Time::unscaledTime;
    e.clickTime = data_.clickTime;
    Execute<IPointerClickHandler>(pressed.get(), [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
  }
  SceneObject* drag = data_.pointerDrag.get();
  // Sent for a cancelled release as well, after pointer up and any click.
  if (drag && data_.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.dragging = false;
  data_.eligibleForClick = false;
}

}  // namespace engine
