/*
 * Connects the canvases to the frame: an input step routes the pointer, and an overlay pass draws
 * the result. For drawing, BuildUIDrawList brings layout and tints up to date, CollectGraphics
 * walks each root canvas into a flat list, and each visible graphic adds its triangles.
 * DrawOverlay then hands the batches to Draw2D. Order matters throughout, since later entries are
 * drawn over earlier ones.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Scratch.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticles.h"

namespace engine {

namespace ui_detail {

namespace {
// State and context are passed by value, so what an object adds reaches its own subtree but not
// its siblings.
void Visit(const SceneObject* o, CanvasGroup::State state, UIDrawContext ctx, std::vector<GraphicEntry>& out) {
  if (!o->activeInHierarchy()) return;
  state = CanvasGroup::Apply(state, o);
  ctx.alpha = state.alpha;
  // Clippers are handled in a pass of their own before the graphics, so a clipper also clips
  // graphics on its own object, whatever the component order.
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    if (!c->IsA(RectClipper::StaticClass()) || !c->isActiveAndEnabled()) continue;
    if (RectTransform* rt = AsRect(o->transform())) {
      Rect r = rt->WorldRect();
      // Nested clippers can only narrow the area: the new rectangle is cut with the one inherited
      // from above.
      ctx.clip = ctx.clipped ? IntersectRects(ctx.clip, r) : r;
      ctx.clipped = true;
    }
  }
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    if (c->IsA(Graphic::StaticClass()) && c->isActiveAndEnabled())
      out.push_back({static_cast<Graphic*>(c), ctx, state.blocksRaycasts});
  }
  // Children come after their parent's graphics and in child order, so they are drawn on top of
  // it.
  for (size_t i = 0; i < o->childCount(); ++i) Visit(o->child(i), state, ctx, out);
}

void DrawOverlay() {
  if (!Draw2D::Drawing()) return;
  // Both lists are static so that their storage is reused from frame to frame.
  static UIDrawList list;
  static std::vector<Vertex2D> verts;
  BuildUIDrawList(list);
  const auto& v = list.vertices();
  for (const UIBatch& b : list.batches()) {
    if (b.count == 0) continue;
    verts.resize(b.count);
    for (uint32_t i = 0; i < b.count; ++i) {
      const UIVertex& s = v[b.first + i];
      verts[i] = Vertex2D{s.position, s.uv, s.color};
    }
    if (b.clipped) Draw2D::PushClip(b.clip);
    Draw2D::Triangles(verts.data(), verts.size(), b.texture);
    if (b.clipped) Draw2D::PopClip();
  }
}
}  // namespace

void CollectGraphics(std::vector<GraphicEntry>& out) {
  out.clear();
  static Scratch<Canvas*> scratch;
  ScratchLease<Canvas*> roots(scratch);
  Canvas::RootsInDrawOrder(*roots);
  for (Canvas* c : *roots) Visit(c->sceneObject(), CanvasGroup::State{}, UIDrawContext{}, out);
}

void EnsureSystems() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a call that comes back here during them returns at once.
  registered = true;
  // The platform's sampling step must run first so routing sees this frame's pointer.
  Input::EnsureRegistered();
  World::Get().AddSystem(Phase::Input, [] {
    EventSystem& es = EventSystem::Get();
    if (!es.routeInput) {
      // With routing switched off the pointer is not processed, but the canvases are still laid
      // out in this phase.
      Canvas::ForceUpdateCanvases();
      return;
    }
    Vec3 m = Input::mousePosition();
    PointerSample s;
    s.position = {m.x, m.y};
    s.pressed = Input::GetMouseButtonDown(0);
    s.released = Input::GetMouseButtonUp(0);
    s.held = Input::GetMouseButton(0);
    es.Process(s);
  });
  World::Get().AddResetHook([] { EventSystem::Get().Reset(); });
  Renderer::AddOverlayPass(DrawOverlay);
  Renderer::EnsureRegistered();
}

}  // namespace ui_detail

void BuildUIDrawList(UIDrawList& out) {
  out.Clear();
  Canvas::ForceUpdateCanvases();
  // Must precede the loop below, which reads canvasTint: a toggle that is off hides its mark
  // through that alpha.
  Selectable::RefreshAllTints();
  static Scratch<ui_detail::GraphicEntry> kept;
  ScratchLease<ui_detail::GraphicEntry> entries(kept);
  ui_detail::CollectGraphics(*entries);
  for (auto& e : *entries) {
    // Nothing to see: fully transparent, or wholly outside its clip (scrolled out of view).
    if (e.ctx.alpha <= 0 || e.graphic->color.a * e.graphic->canvasTint().a <= 0) continue;
    if (e.ctx.clipped) {
      if (e.ctx.clip.width <= 0 || e.ctx.clip.height <= 0) continue;
      if (RectTransform* rt = e.graphic->rectTransform()) {
        Rect r = rt->WorldRect();
        // Particles are exempt because they fly out of their own rectangle and may be visible
        // inside the clip when it is not.
        if (!e.graphic->IsA(UIParticles::StaticClass()) && IntersectRects(r, e.ctx.clip).width <= 0) continue;
      }
    }
    e.graphic->Populate(out, e.ctx);
  }
}

}  // namespace engine
