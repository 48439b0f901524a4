/*
 * Runs the render phase: particle systems advance first, then a frame is drawn or, without a GPU,
 * at most planned and counted. For each camera the scene is walked into a sorted renderer list,
 * the list becomes a plan of draw calls, and the plan feeds both the GPU and the statistics.
 * Overlay passes follow the cameras in either case. One process-wide state object holds the
 * passes, the list and plan reused from camera to camera, and the last finished statistics.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GpuBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/RendererComponent.h"

// Private copy of the PNG writer: static so other modules may embed their own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

struct Pass {
  int id;
  std::shared_ptr<std::function<void()>> fn;  // shared: a frame's snapshot keeps it alive
};

struct RendererState {
  std::vector<Pass> passes;
  int nextPassId = 1;
  RenderStats last;
  bool inFrame = false;
  bool planWithoutGpu = false;
  std::vector<RendererComponent*> list;  // the camera being drawn
  RenderPlan plan;
};

// Adds one camera's plan to the frame's totals. A mesh call with three instances adds one draw
// call, three renderers and three instanced. Renderers are counted per call, so a mesh renderer
// with two drawn sub-meshes counts twice.
void CountPlan(const RenderPlan& plan, RenderStats& stats) {
  stats.drawCalls += static_cast<int>(plan.calls.size());
  stats.stateChanges += plan.stateChanges;
  stats.triangles += static_cast<int64_t>(plan.triangles);
  for (const DrawCall& c : plan.calls) {
    stats.renderers += static_cast<int>(c.kind == DrawKind::Mesh ? c.instanceCount : 1);
    if (c.instanceCount > 1) stats.instanced += static_cast<int>(c.instanceCount);
    if (c.kind == DrawKind::Particles)
      stats.particles += static_cast<const ParticleSystem*>(c.renderer)->particleCount();
  }
}

// Built on first use, so code running during static initialization can add passes before this
// file's own globals are set up.
RendererState& R() {
  static RendererState s;
  return s;
}

void SimulateParticles() {
  // Copy: a system may be destroyed by nothing here, but effects can spawn others next frame.
  static Scratch<ParticleSystem*> scratch;
  ScratchLease<ParticleSystem*> all(scratch);
  all->assign(ParticleSystem::All().begin(), ParticleSystem::All().end());
  for (ParticleSystem* p : *all) {
    SceneObject* o = p->sceneObject();
    if (!o || !o->activeInHierarchy()) continue;
    p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
}

}  // namespace

void Renderer::EnsureRegistered() {
  // The static local runs its initializer once, so repeated calls add only one render system.
  // Simulation comes before the frame, so drawing and particle counts see this frame's particles.
  static const bool registered = [] {
    World::Get().AddSystem(Phase::Render, [] {
      SimulateParticles();
      Renderer::RenderFrame();
    });
    return true;
  }();
  (void)registered;
}

[[maybe_unused]] static const bool kRendererRegistered = (Renderer::EnsureRegistered(), true);

int Renderer::AddOverlayPass(std::function<void()> pass) {
  int id = R().nextPassId++;
  R().passes.push_back({id, std::make_shared<std::function<void()>>(std::move(pass))});
  return id;
}

void Renderer::RemoveOverlayPass(int id) {
  auto& p = R().passes;
  p.erase(std::remove_if(p.begin(), p.end(), [id](const Pass& x) { return x.id == id; }), p.end());
}

std::vector<RendererComponent*> Renderer::BuildRenderList(const Camera& camera) {
  std::vector<RendererComponent*> out;
  BuildRenderList(camera, out);
  return out;
}

namespace {
// A renderer with its depth along the camera's view and its place in the scene walk (which
// keeps equal depths in walk order without a stable sort, which would allocate).
struct Sorted {
  float depth;
  uint32_t order;
  RendererComponent* r;
};
}  // namespace

void Renderer::BuildRenderList(const Camera& camera, std::vector<RendererComponent*>& out) {
  out.clear();
  static Scratch<Sorted> opaqueScratch, transparentScratch;
  ScratchLease<Sorted> opaque(opaqueScratch), transparent(transparentScratch);
  Transform* ct = camera.transform();
  const Vec3 eye = ct ? ct->position() : Vec3{};
  const Vec3 fwd = ct ? ct->forward() : Vec3::Forward();
  uint32_t order = 0;
  Scene* scenes[] = {World::Get().activeScene(), World::Get().persistentScene()};
  for (Scene* s : scenes) {
    if (!s) continue;
    for (size_t i = 0; i < s->rootCount(); ++i)
      s->root(i)->VisitDepthFirst(false, [&](const SceneObject* o) {
        // A layer the camera doesn't see skips this object's renderers only; the visitor returns
        // the same value as for an object it has handled.
        if (!camera.SeesLayer(o->layer())) return true;
        for (size_t c = 0; c < o->componentCount(); ++c) {
          auto* r = SceneObject::Cast<RendererComponent>(o->componentAt(c));
          if (!r || !r->isVisible() || !r->HasContent()) continue;
          // Depth is the distance along the view direction, not the straight-line distance: with
          // the eye at the origin looking along +z, a centre at (3, 0, 4) has depth 4, not 5. It
          // is negative behind the camera.
          const float depth = Vec3::Dot(r->worldBounds().center - eye, fwd);
          (r->IsTransparent() ? *transparent : *opaque).push_back({depth, order++, r});
        }
        return true;
      });
  }
  std::sort(opaque->begin(), opaque->end(), [](const Sorted& a, const Sorted& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  // Sorting order outranks depth: a renderer with order 0 at depth 2 is drawn before one with
  // order 1 at depth 10. Within one order the farther goes first, so nearer surfaces blend over
  // it.
  std::sort(transparent->begin(), transparent->end(), [](const Sorted& a, const Sorted& b) {
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  out.reserve(opaque->size() + transparent->size());
  for (const Sorted& x : *opaque) out.push_back(x.r);
  for (const Sorted& x : *transparent) out.push_back(x.r);
}

bool Renderer::InitGpu(std::string* error) {
  std::string err;
  if (!gpu::Init(&err)) {
    Log::Error("Renderer: " + err);
    if (error) *error = err;
    return false;
  }
  return true;
}

void Renderer::ShutdownGpu() { gpu::Shutdown(); }
bool Renderer::HasGpu() { return gpu::Ready(); }

void Renderer::RenderFrame() {
  RendererState& s = R();
  if (s.inFrame) return;  // a pass that asks for a frame must not recurse
  s.inFrame = true;
  RenderStats stats;
  const bool gpu = gpu::Ready();
  static Scratch<Camera*> cameraScratch;
  ScratchLease<Camera*> cameras(cameraScratch);
  Camera::AllInDrawOrder(*cameras);
  if (gpu) {
    gpu::BeginFrame(Screen::width, Screen::height);
    for (Camera* cam : *cameras) {
      BuildRenderList(*cam, s.list);
      BuildRenderPlan(s.list, s.plan);
      // A camera that DrawCamera reports as not drawn adds neither its plan nor itself to the
      // totals.
      if (gpu::DrawCamera(*cam, s.plan, stats)) {
        CountPlan(s.plan, stats);
        ++stats.cameras;
      }
    }
  } else {
    // Here all listed cameras count, even when no plan is built; the draw call, renderer and
    // triangle counts then stay 0.
    stats.cameras = static_cast<int>(cameras->size());
    if (s.planWithoutGpu)
      for (Camera* cam : *cameras) {
        BuildRenderList(*cam, s.list);
        BuildRenderPlan(s.list, s.plan);
        CountPlan(s.plan, stats);
      }
  }
  // Overlay passes run in every front end; without a GPU their drawing only counts.
  Draw2D::BeginFrame(Screen::width, Screen::height, gpu);
  static Scratch<Pass> passScratch;
  ScratchLease<Pass> passes(passScratch);
  // The snapshot fixes what runs this frame: a pass added meanwhile waits for the next frame, and
  // one removed meanwhile still runs, its function kept alive by the shared pointer.
  passes->assign(s.passes.begin(), s.passes.end());  // a pass may add or remove passes
  for (const Pass& p : *passes) {
    // Calling an empty std::function would throw, so such a pass is skipped.
    if (p.fn && *p.fn) (*p.fn)();
    Draw2D::FlushPass();
  }
  if (gpu) gpu::CollectGarbage();
  // Published only at the end, so a pass that asks for LastFrameStats gets the previous frame's
  // numbers, not half-filled ones.
  s.last = stats;
  s.inFrame = false;
}

const RenderStats& Renderer::LastFrameStats() { return R().last; }

void Renderer::SetPlanWithoutGpu(bool on) { R().planWithoutGpu = on; }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return gpu::ReadBackBuffer(rgba, width, height);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    std::string e = "screenshots need the window front end (no GPU context)";
    if (error) *error = e;
    Log::Error("Renderer: " + e + "; " + path + " not written");
    return false;
  }
  // Four bytes per pixel make a row w * 4 bytes long with no padding. The writer returns 0 on
  // failure.
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    std::string e = "cannot write " + path;
    if (error) *error = e;
    Log::Error("Renderer: " + e);
    return false;
  }
  return true;
}

}  // namespace engine
