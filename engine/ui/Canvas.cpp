/*
 * Fits root canvases to the screen and tracks the enabled ones. OnEnabled and OnDisabled maintain
 * one shared registry, RootsInDrawOrder filters and sorts it, and ForceUpdateCanvases runs
 * UpdateLayout on each result. Whether a canvas is a root is worked out from its ancestors on each
 * call, so reparenting needs no bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

SMK_REGISTER(Canvas, "Engine.UI.Canvas") {
  SMK_FIELD(sortingOrder);
  SMK_FIELD(scaleMode);
  SMK_FIELD(referenceResolution);
  SMK_FIELD(matchWidthOrHeight);
  SMK_FIELD(scaleFactor);
  SMK_FIELD(ignoreSafeArea);
}

namespace {
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> r;
  return r;
}
// Only ever counts up, so a canvas that is disabled and enabled again goes behind its equals in
// the order and draws after them.
uint64_t g_serial = 0;

bool HasEnabledCanvas(const SceneObject* o) {
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    if (c->IsA(Canvas::StaticClass()) && c->enabled()) return true;
  }
  return false;
}
}  // namespace

float Canvas::ScaleFactor() const {
  // The floor keeps the result above zero, because UpdateLayout divides the area by it.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
  float w = std::max(1, Screen::width), h = std::max(1, Screen::height);
  // Blending the logarithms gives a geometric mean. With a 1080x1920 reference on a 540x3840
  // screen the ratios are 0.5 and 2, the logs -1 and 1, and a match of 0.5 gives 2^0 = 1, where a
  // plain average would give 1.25.
  float lw = std::log2(w / rw), lh = std::log2(h / rh);
  return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

RectTransform* Canvas::rectTransform() const { return AsRect(transform()); }

bool Canvas::isRootCanvas() const {
  const SceneObject* o = sceneObject();
  if (!o) return false;
  for (const SceneObject* p = o->parent(); p; p = p->parent())
    if (HasEnabledCanvas(p)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* best = this;
  for (const SceneObject* p = sceneObject() ? sceneObject()->parent() : nullptr; p; p = p->parent())
    for (size_t i = 0; i < p->componentCount(); ++i) {
      Component* c = p->componentAt(i);
      // No early return: each higher match replaces the last, so the topmost enabled canvas wins
      // even across a disabled one in between.
      if (c->IsA(Canvas::StaticClass()) && c->enabled()) best = static_cast<Canvas*>(c);
    }
  return best;
}

Canvas* Canvas::Find(const SceneObject* o) {
  for (const SceneObject* p = o; p; p = p->parent())
    for (size_t i = 0; i < p->componentCount(); ++i) {
      Component* c = p->componentAt(i);
      if (c->IsA(Canvas::StaticClass()) && c->enabled()) return static_cast<Canvas*>(c);
    }
  return nullptr;
}

void Canvas::UpdateLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  if (!isRootCanvas()) return;  // laid out with its root
  float s = ScaleFactor();
  const Rect area = ignoreSafeArea ? Rect{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}
                                   : Screen::safeArea();
  // Pixels to canvas units: an area 1080 wide at scale 0.5 is 2160 units wide.
  Vec2 size{area.width / s, area.height / s};
  if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
  Quat q = rt->rotation();
  if (std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z) > 1e-6f) rt->SetRotation(Quat::Identity());
  Transform* parent = rt->parent();
  Vec3 ls = rt->lossyScale();
  if (std::fabs(ls.x - s) > 1e-6f || std::fabs(ls.y - s) > 1e-6f || std::fabs(ls.z - s) > 1e-6f) {
    // Divides out the parent's scale so that the world scale comes out as s: for s = 3 under a
    // parent at 2 the local scale is 1.5. A zero parent axis takes s itself to avoid the division.
    Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    rt->SetLocalScale({ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s});
  }
  // The centre of the area, as this transform's local position and as its anchored position
  // (anchors at the parent rectangle's lower-left corner).
  Vec3 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0};
  Vec3 lp = parent ? parent->InverseTransformPoint(centre) : centre;
  Rect pr = rt->ParentRect();
  if (Vec3::Distance(rt->localPosition(), lp) > 1e-4f) rt->SetLocalPosition(lp);
  // lp is measured from the parent's origin and pr.x, pr.y is the parent's lower-left corner, so
  // the difference is the offset from the anchors: lp.x = 0 with pr.x = -50 gives 50.
  rt->SetLayoutValues({0, 0}, {0, 0}, size, {lp.x - pr.x, lp.y - pr.y});
  ui_detail::LayoutTree(rt, rt->ParentRect());
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
  std::vector<Canvas*> out;
  RootsInDrawOrder(out);
  return out;
}

void Canvas::RootsInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (auto& r : Registry()) {
    Canvas* c = r.get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  StableSortSmall(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSerial_ < b->enableSerial_;
  });
}

void Canvas::ForceUpdateCanvases() {
  static Scratch<Canvas*> scratch;
  ScratchLease<Canvas*> roots(scratch);
  RootsInDrawOrder(*roots);
  for (Canvas* c : *roots) c->UpdateLayout();
}

void Canvas::OnCreated() {
  SceneObject* o = sceneObject();
  // rectTransform() is null on a plain transform and UpdateLayout would then do nothing, so it is
  // swapped for a RectTransform here.
  if (o && !AsRect(o->transform())) o->ReplaceTransform(std::make_unique<RectTransform>());
}

void Canvas::OnEnabled() {
  ui_detail::EnsureSystems();
  auto& reg = Registry();
  // Drops references whose canvas is already gone, so the registry does not pile up dead entries.
  reg.erase(std::remove_if(reg.begin(), reg.end(), [](const Ref<Canvas>& r) { return !r; }), reg.end());
  enableSerial_ = ++g_serial;
  reg.emplace_back(this);
}

void Canvas::OnDisabled() {
  auto& reg = Registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; }),
            reg.end());
}

}  // namespace engine
