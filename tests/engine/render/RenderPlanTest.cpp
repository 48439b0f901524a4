/*
 * Checks how a list of renderers is turned into draw calls, without drawing anything.
 * BuildRenderPlan takes the list and fills a plan: calls that each cover a run of entries in a
 * shared instances array, plus totals for triangles and state changes. Opaque renderers with the
 * same mesh and material may be merged, while transparent ones and bending skinned meshes get a
 * call each. The last test goes through Renderer::RenderFrame instead and reads the statistics it
 * leaves behind.
 */
#include "engine/render/RenderPlan.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

class RenderPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    cube = Mesh::CreatePrimitive(PrimitiveShape::Cube);
    sphere = Mesh::CreatePrimitive(PrimitiveShape::Sphere);
    red = std::make_unique<Material>();
    blue = std::make_unique<Material>();
    glass = std::make_unique<Material>();
    // A queue of 3000 is what makes this material count as transparent in the plan; the other two
    // keep the default.
    glass->renderQueue = 3000;
  }
  void TearDown() override { World::Get().Reset(); }

  MeshRenderer* Place(Mesh* mesh, Material* material, Vec3 at) {
    SceneObject* o = SceneObject::Create("Thing");
    o->transform()->SetPosition(at);
    o->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->sharedMaterials = {Ref<Material>(material)};
    return r;
  }

  // The fixture owns these and the renderers only refer to them. TearDown empties the world before
  // the members are destroyed, so no renderer is left pointing at a mesh or material that is gone.
  std::unique_ptr<Mesh> cube, sphere;
  std::unique_ptr<Material> red, blue, glass;
};

// Counts the triangles of submesh 0, three indices to a triangle.
size_t Triangles(const Mesh& m) { return m.GetTriangles(0).size() / 3; }

TEST_F(RenderPlanTest, OpaqueMeshesSharingMeshAndMaterialAreOneInstancedCall) {
  // The red cubes are deliberately not next to each other in the list, so finding them in one call
  // shows that opaque renderers are regrouped.
  std::vector<RendererComponent*> list = {Place(cube.get(), red.get(), {0, 0, 1}), Place(sphere.get(), red.get(), {0, 0, 2}),
                                          Place(cube.get(), blue.get(), {0, 0, 3}), Place(cube.get(), red.get(), {0, 0, 4}),
                                          Place(cube.get(), red.get(), {0, 0, 5})};
  RenderPlan plan;
  BuildRenderPlan(list, plan);
  ASSERT_EQ(plan.calls.size(), 3u);  // red cubes, red sphere, blue cube
  size_t drawn = 0;
  int cubesOfRed = 0;
  for (const DrawCall& c : plan.calls) {
    drawn += c.instanceCount;
    EXPECT_EQ(c.triangles, Triangles(*c.mesh) * c.instanceCount);
    if (c.mesh == cube.get() && c.material == red.get()) {
      cubesOfRed = static_cast<int>(c.instanceCount);
      // A call's renderers are the instanceCount entries of plan.instances that start at
      // firstInstance. Each must use the call's mesh, or the wrong shape would be drawn in its
      // place.
      for (size_t i = 0; i < c.instanceCount; ++i) EXPECT_EQ(plan.instances[c.firstInstance + i]->GetComponent<MeshFilter>()->mesh(), cube.get());
    }
  }
  // The instance counts add up to the length of the list, so none was lost or drawn twice by the
  // grouping.
  EXPECT_EQ(drawn, list.size());
  EXPECT_EQ(cubesOfRed, 3);
  // The two red calls stand together: red is set once. One program, one blend state, two materials.
  EXPECT_EQ(plan.stateChanges, 1 + 1 + 2);
  EXPECT_EQ(plan.triangles, 4 * Triangles(*cube) + Triangles(*sphere));
}

TEST_F(RenderPlanTest, TransparentRenderersKeepTheirOrderAndDrawAlone) {
  MeshRenderer* solid = Place(cube.get(), red.get(), {0, 0, 1});
  MeshRenderer* far = Place(cube.get(), glass.get(), {0, 0, 9});
  MeshRenderer* near = Place(cube.get(), glass.get(), {0, 0, 2});
  RenderPlan plan;
  // The far cube at z 9 comes before the near one at z 2, and the plan has to keep that. They
  // share mesh and material, yet stay two calls.
  BuildRenderPlan({solid, far, near}, plan);  // the list's order: opaque, then back to front
  ASSERT_EQ(plan.calls.size(), 3u);
  EXPECT_EQ(plan.calls[0].renderer, solid);
  EXPECT_FALSE(plan.calls[0].transparent);
  EXPECT_EQ(plan.calls[1].renderer, far);
  EXPECT_EQ(plan.calls[2].renderer, near);
  // Blending is switched on at the first transparent call and simply stays on for the second.
  EXPECT_TRUE(plan.calls[1].transparent && plan.calls[1].blendChange);
  EXPECT_FALSE(plan.calls[2].blendChange);
}

TEST_F(RenderPlanTest, SkinnedRenderersGroupOnlyWhenTheirMeshDoesNotBend) {
  auto bent = std::make_unique<Mesh>();
  bent->vertices = {{0, 0, 0}, {0, 2, 0}, {0, 1, 0}};
  bent->SetTriangles({0, 1, 2});
  // All three vertices hang wholly on bone 0. Having weights, a bind pose and a bone is what makes
  // this mesh bend, unlike the cube.
  bent->boneWeights.assign(3, BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}});
  bent->bindposes = {Mat4::Identity()};
  SceneObject* bone = SceneObject::Create("Bone");
  auto skinned = [&](Mesh* m, bool withBone) {
    auto* r = SceneObject::Create("Part")->AddComponent<SkinnedMeshRenderer>();
    r->SetMesh(m);
    r->sharedMaterials = {Ref<Material>(red.get())};
    if (withBone) r->SetBones({bone->transform()});
    return r;
  };
  std::vector<RendererComponent*> list = {skinned(cube.get(), false), skinned(cube.get(), false),
                                          Place(cube.get(), red.get(), {}), skinned(bent.get(), true),
                                          skinned(bent.get(), true)};
  RenderPlan plan;
  BuildRenderPlan(list, plan);
  ASSERT_EQ(plan.calls.size(), 3u);  // the rigid parts with the mesh renderer, then each bent one
  EXPECT_EQ(plan.calls[0].kind, DrawKind::Mesh);
  // The two skinned cubes have no bones to bend them, so they join the plain mesh renderer in one
  // call of three.
  EXPECT_EQ(plan.calls[0].instanceCount, 3u);
  EXPECT_EQ(plan.calls[1].kind, DrawKind::Skinned);
  EXPECT_EQ(plan.calls[2].kind, DrawKind::Skinned);
}

TEST_F(RenderPlanTest, HeadlessFramesArePlannedOnlyWhenAskedFor) {
  SceneObject* camObj = SceneObject::Create("Camera");
  camObj->AddComponent<Camera>();
  // From z -5 the camera looks along +z towards the two cubes.
  camObj->transform()->SetPosition({0, 0, -5});
  Place(cube.get(), red.get(), {0, 0, 0});
  Place(cube.get(), red.get(), {1, 0, 0});
  Renderer::RenderFrame();
  // Without a GPU a frame is not planned by default, so the counters stay at zero even though
  // there are two cubes to draw.
  EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 0);
  Renderer::SetPlanWithoutGpu(true);
  Renderer::RenderFrame();
  // The setting is shared by all users of Renderer, so it is turned off again right after the one
  // frame that needs it.
  Renderer::SetPlanWithoutGpu(false);
  const RenderStats& s = Renderer::LastFrameStats();
  // Both cubes share mesh and material, so one call draws two instances, and the triangles are
  // counted once for each instance.
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.renderers, 2);
  EXPECT_EQ(s.instanced, 2);
  EXPECT_EQ(s.triangles, static_cast<int64_t>(2 * Triangles(*cube)));
}

}  // namespace
