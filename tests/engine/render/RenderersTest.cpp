#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

class RenderersTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }
};

// Two bones along y; vertex 0 on the root, vertex 1 on the tip, vertex 2 half and half.
std::unique_ptr<Mesh> TwoBoneMesh() {
  auto m = std::make_unique<Mesh>();
  m->vertices = {{0, 0, 0}, {0, 2, 0}, {0, 1, 0}};
  m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m->SetTriangles({0, 1, 2});
  m->boneWeights = {BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}, BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}},
                    BoneWeight{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}};
  // Bind poses: mesh space -> bone space with the root at y 0 and the tip bone at y 1.
  m->bindposes = {Mat4::Identity(), Mat4::TRS({0, -1, 0}, {}, Vec3::One())};
  m->RecalculateBounds();
  return m;
}

TEST_F(RenderersTest, SkinnedVerticesFollowTheirBonesAndBonesCanBeReplaced) {
  auto mesh = TwoBoneMesh();
  auto* root = SceneObject::Create("Root");
  auto* tip = SceneObject::Create("Tip", root->transform());
  tip->transform()->SetLocalPosition({0, 1, 0});
  auto* sk = SceneObject::Create("Body")->AddComponent<SkinnedMeshRenderer>();
  sk->SetMesh(mesh.get());
  sk->SetBones({root->transform(), tip->transform()});
  sk->rootBone = Ref<Transform>(root->transform());

  std::vector<Vec3> p, n;
  sk->ComputeSkinned(p, n);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0], Vec3(0, 0, 0));  // bind pose reproduces the mesh
  EXPECT_EQ(p[1], Vec3(0, 2, 0));

  // Move the tip bone: its vertex follows fully, the shared vertex half way.
  tip->transform()->SetLocalPosition({1, 1, 0});
  sk->ComputeSkinned(p, n);
  EXPECT_NEAR(p[1].x, 1, 1e-5f);
  EXPECT_NEAR(p[2].x, 0.5f, 1e-5f);
  EXPECT_NEAR(p[0].x, 0, 1e-5f);

  // Turn the root: everything swings round it, normals turn too.
  root->transform()->SetRotation(Quat::Euler(0, 0, 90));
  sk->ComputeSkinned(p, n);
  Vec3 tipEnd = tip->transform()->TransformPoint({0, 1, 0});  // vertex 1 sits one unit up the tip bone
  EXPECT_NEAR(p[1].x, tipEnd.x, 1e-4f);
  EXPECT_NEAR(p[1].y, tipEnd.y, 1e-4f);
  EXPECT_NEAR(n[1].x, root->transform()->TransformDirection({0, 0, -1}).x, 1e-4f);

  // A new bones array (a skin swap) takes effect at once; a destroyed bone leaves its vertices
  // with the renderer instead of crashing.
  auto* other = SceneObject::Create("OtherTip");
  other->transform()->SetPosition({5, 1, 0});
  sk->SetBones({root->transform(), other->transform()});
  root->transform()->SetRotation(Quat::Identity());
  sk->ComputeSkinned(p, n);
  EXPECT_NEAR(p[1].x, 5, 1e-4f);
  DestroyImmediate(other);
  sk->ComputeSkinned(p, n);
  EXPECT_NEAR(p[1].x, 0, 1e-4f);
  EXPECT_NEAR(p[1].y, 2, 1e-4f);
}

TEST_F(RenderersTest, SkinnedWithoutWeightsFollowsItsTransform) {
  auto* sk = SceneObject::Create("Rigid")->AddComponent<SkinnedMeshRenderer>();
  sk->SetMesh(Mesh::Primitive(PrimitiveShape::Quad));
  sk->transform()->SetPosition({0, 3, 0});
  std::vector<Vec3> p, n;
  sk->ComputeSkinned(p, n);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_NEAR(p[0].y, 2.5f, 1e-5f);
  const ClassInfo& c = sk->GetClass();
  for (const char* f : {"sharedMesh", "bones", "rootBone", "sharedMaterials", "shadowCastingMode"})
    EXPECT_NE(c.FindField(f), nullptr) << f;
}

TEST_F(RenderersTest, LinePointsBySetPositionInWorldOrLocalSpace) {
  auto* o = SceneObject::Create("Web");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(2, {2, 0, 0});
  line->SetPosition(7, {9, 9, 9});  // ignored
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(1), Vec3(0, 0, 0));
  EXPECT_EQ(line->GetPosition(7), Vec3(0, 0, 0));
  o->transform()->SetPosition({0, 5, 0});
  EXPECT_EQ(line->WorldPositions()[2], Vec3(2, 0, 0));
  line->useWorldSpace = false;
  EXPECT_EQ(line->WorldPositions()[2], Vec3(2, 5, 0));
  line->SetPositionCount(0);
  EXPECT_FALSE(line->HasContent());
}

TEST_F(RenderersTest, TextMeshAnchorsTheBlockAtItsOrigin) {
  auto* t = SceneObject::Create("Label")->AddComponent<TextMesh>();
  t->text = "Kills 3";
  t->fontSize = 40;
  t->characterSize = 0.1f;
  Vec2 size = t->LocalSize();
  if (size.x == 0) GTEST_SKIP() << "no font";
  EXPECT_NEAR(size.y, 0.4f * 1.164f, 0.08f);  // one line is about 1.16 em of DejaVu Sans
  struct Case {
    TextMeshAnchor anchor;
    float cx, cy;  // where the block's centre lands, in multiples of its size
  } cases[] = {{TextMeshAnchor::UpperLeft, 0.5f, -0.5f}, {TextMeshAnchor::MiddleCenter, 0, 0}, {TextMeshAnchor::LowerRight, -0.5f, 0.5f}};
  for (const Case& c : cases) {
    t->anchor = c.anchor;
    std::vector<TextMeshGlyph> g;
    ASSERT_NE(t->BuildGlyphs(g), nullptr);
    ASSERT_FALSE(g.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (auto& q : g) {
      minX = std::min(minX, q.corners[0].x);
      maxX = std::max(maxX, q.corners[1].x);
    }
    EXPECT_NEAR((minX + maxX) / 2, c.cx * size.x, size.x * 0.06f) << static_cast<int>(c.anchor);
  }
  // Text reads left to right seen from -z: glyph x grows along the string.
  t->anchor = TextMeshAnchor::MiddleCenter;
  std::vector<TextMeshGlyph> g;
  t->BuildGlyphs(g);
  EXPECT_LT(g.front().corners[0].x, g.back().corners[0].x);
}

}  // namespace
