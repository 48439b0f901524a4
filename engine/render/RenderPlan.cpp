#include "engine/render/RenderPlan.h"

#include <algorithm>
#include <tuple>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

const Material* SlotMaterialOf(const RendererComponent& r, int slot) {
  if (slot < static_cast<int>(r.sharedMaterials.size())) {
    const Material* m = r.sharedMaterials[static_cast<size_t>(slot)].get();
    return m ? m : (slot == 0 ? Material::Default() : nullptr);
  }
  return slot == 0 ? Material::Default() : nullptr;
}

// One sub-mesh of one opaque mesh renderer, before grouping.
struct MeshDraw {
  const Material* material;
  const Mesh* mesh;
  int submesh;
  bool receiveShadows;
  const RendererComponent* renderer;
  size_t order;  // place in the list: equal keys keep it (std::stable_sort would allocate)
};

// A skinned renderer whose mesh has no bone weights (or that has no bones) follows its own
// transform like a mesh renderer, and is drawn like one.
bool Rigid(const SkinnedMeshRenderer& r) {
  const Mesh* m = r.mesh();
  return m && (m->boneWeights.empty() || r.bones.empty());
}

// The mesh a renderer draws from its transform, or null (skinned meshes that bend).
const Mesh* RigidMeshOf(const RendererComponent* r) {
  if (auto* mr = dynamic_cast<const MeshRenderer*>(r)) return mr->mesh();
  if (auto* sk = dynamic_cast<const SkinnedMeshRenderer*>(r)) return Rigid(*sk) ? sk->mesh() : nullptr;
  return nullptr;
}

size_t TrianglesOf(const Mesh& mesh, int submesh) { return mesh.GetTriangles(submesh).size() / 3; }

void AddSingle(const RendererComponent* r, RenderPlan& plan) {
  DrawCall c;
  c.renderer = r;
  c.transparent = true;  // sprites always blend
  if (auto* ln = dynamic_cast<const LineRenderer*>(r)) {
    size_t n = ln->positions.size() + (ln->loop && ln->positions.size() >= 3 ? 1 : 0);
    c.kind = DrawKind::Line;
    c.triangles = n >= 2 ? (n - 1) * 2 : 0;
  } else if (auto* ps = dynamic_cast<const ParticleSystem*>(r)) {
    c.kind = DrawKind::Particles;
    c.triangles = static_cast<size_t>(ps->particleCount()) * 2;
  } else if (auto* tm = dynamic_cast<const TextMesh*>(r)) {
    c.kind = DrawKind::Text;
    static std::vector<TextMeshGlyph> glyphs;
    glyphs.clear();
    if (!tm->BuildGlyphs(glyphs)) return;
    c.triangles = glyphs.size() * 2;
  } else {
    return;
  }
  if (c.triangles == 0) return;
  plan.calls.push_back(c);
}

void AddMeshCalls(const RendererComponent* r, bool skinned, RenderPlan& plan) {
  const Mesh* mesh = skinned ? static_cast<const SkinnedMeshRenderer*>(r)->mesh() : static_cast<const MeshRenderer*>(r)->mesh();
  if (!mesh || mesh->vertices.empty()) return;
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const Material* m = SlotMaterialOf(*r, s);
    if (!m || mesh->GetTriangles(s).empty()) continue;
    DrawCall c;
    c.kind = skinned ? DrawKind::Skinned : DrawKind::Mesh;
    c.renderer = r;
    c.mesh = mesh;
    c.material = m;
    c.submesh = s;
    c.receiveShadows = r->receiveShadows;
    c.transparent = m->IsTransparent();
    c.triangles = TrianglesOf(*mesh, s);
    if (!skinned) {
      c.firstInstance = plan.instances.size();
      plan.instances.push_back(r);
    }
    plan.calls.push_back(c);
  }
}

}  // namespace

void RenderPlan::Clear() {
  calls.clear();
  instances.clear();
  stateChanges = 0;
  triangles = 0;
}

void BuildRenderPlan(const std::vector<RendererComponent*>& list, RenderPlan& plan) {
  plan.Clear();
  static std::vector<MeshDraw> opaque;
  opaque.clear();
  // Opaque mesh renderers (and rigid skinned ones): collected, then grouped by material, mesh
  // and sub-mesh. The depth test makes their order free; groups of one material stand together.
  for (const RendererComponent* r : list) {
    if (r->IsTransparent()) continue;
    const Mesh* mesh = RigidMeshOf(r);
    if (!mesh || mesh->vertices.empty()) continue;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const Material* m = SlotMaterialOf(*r, s);
      if (!m || mesh->GetTriangles(s).empty()) continue;
      opaque.push_back({m, mesh, s, r->receiveShadows, r, opaque.size()});
    }
  }
  std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    return std::tie(a.material, a.mesh, a.submesh, a.receiveShadows, a.order) <
           std::tie(b.material, b.mesh, b.submesh, b.receiveShadows, b.order);
  });
  for (size_t i = 0; i < opaque.size();) {
    size_t j = i;
    DrawCall c;
    c.kind = DrawKind::Mesh;
    c.renderer = opaque[i].renderer;
    c.mesh = opaque[i].mesh;
    c.material = opaque[i].material;
    c.submesh = opaque[i].submesh;
    c.receiveShadows = opaque[i].receiveShadows;
    c.transparent = c.material->IsTransparent();  // a blending material on an opaque renderer
    c.firstInstance = plan.instances.size();
    for (; j < opaque.size() && opaque[j].material == c.material && opaque[j].mesh == c.mesh &&
           opaque[j].submesh == c.submesh && opaque[j].receiveShadows == c.receiveShadows;
         ++j) {
      plan.instances.push_back(opaque[j].renderer);
      // A blending material cannot be drawn in one call with others: the order matters.
      if (c.transparent) break;
    }
    if (c.transparent && j == i) ++j;
    c.instanceCount = plan.instances.size() - c.firstInstance;
    c.triangles = TrianglesOf(*c.mesh, c.submesh) * c.instanceCount;
    plan.calls.push_back(c);
    i = j;
  }
  // Everything else in the list's order: opaque skinned meshes that bend, then the transparent
  // renderers.
  for (int pass = 0; pass < 2; ++pass)
    for (const RendererComponent* r : list) {
      bool transparent = r->IsTransparent();
      if ((pass == 0) == transparent) continue;
      if (auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
        if (transparent) AddMeshCalls(mr, false, plan);
      } else if (auto* sk = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
        if (transparent || !Rigid(*sk)) AddMeshCalls(r, true, plan);
      } else {
        AddSingle(r, plan);
      }
    }
  // State changes, as the GPU side makes them: a program switch between meshes and sprites, a
  // material for every sprite call and for every mesh call with another material than the last,
  // a blend switch when a call blends and the last did not (or the other way).
  bool haveProgram = false, spriteProgram = false, haveBlend = false, blending = false;
  const Material* lastMaterial = nullptr;
  bool lastReceive = false;
  for (DrawCall& c : plan.calls) {
    bool sprite = c.kind == DrawKind::Line || c.kind == DrawKind::Particles || c.kind == DrawKind::Text;
    c.programChange = !haveProgram || sprite != spriteProgram;
    c.materialChange = sprite || c.programChange || c.material != lastMaterial || c.receiveShadows != lastReceive;
    c.blendChange = !haveBlend || c.transparent != blending;
    haveProgram = haveBlend = true;
    spriteProgram = sprite;
    blending = c.transparent;
    lastMaterial = sprite ? nullptr : c.material;
    lastReceive = c.receiveShadows;
    plan.stateChanges += (c.programChange ? 1 : 0) + (c.materialChange ? 1 : 0) + (c.blendChange ? 1 : 0);
    plan.triangles += c.triangles;
  }
}

}  // namespace engine
