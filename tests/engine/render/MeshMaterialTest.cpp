/*
 * Checks the data that renderers draw with: meshes, materials, and the way renderers and resources
 * hand them out. Mesh tests cover the built-in shapes, their use by a collider and the JSON text
 * form. Material tests follow the difference between an asset shared by several renderers and the
 * copy one renderer makes for itself when asked for a writable material. Both loaders are fed
 * broken texts and must return null with a message that names the file and the problem. The last
 * test goes through Resources, whose root folder is shared state that it has to put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"

using namespace engine;

namespace {

class MeshMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }
};

TEST_F(MeshMaterialTest, PrimitivesFaceOutwardsAndHaveTheirUnitSize) {
  struct Case {
    PrimitiveShape shape;
    // Full size along each axis. The flat shapes have a zero: the plane in y, the quad in z.
    Vec3 size;
  } cases[] = {
      {PrimitiveShape::Cube, {1, 1, 1}},     {PrimitiveShape::Sphere, {1, 1, 1}}, {PrimitiveShape::Capsule, {1, 2, 1}},
      {PrimitiveShape::Cylinder, {1, 2, 1}}, {PrimitiveShape::Plane, {10, 0, 10}}, {PrimitiveShape::Quad, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    Mesh* m = Mesh::Primitive(c.shape);
    SCOPED_TRACE(m->name());
    EXPECT_EQ(m->Validate(), "");
    // Extents are half sizes, so a cube with extents of 0.5 comes out as 1.
    Vec3 size = m->bounds().extents * 2;
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    // Every triangle's front (cross(b-a, c-a)) agrees with its normals: drawn from outside.
    auto t = m->triangles();
    ASSERT_FALSE(t.empty());
    int wrong = 0;
    // Three indices make one triangle. The three vertex normals are summed without normalizing,
    // because only the sign of the dot product counts. A triangle with no area has a zero cross
    // product and counts as wrong too.
    for (size_t i = 0; i < t.size(); i += 3) {
      Vec3 a = m->vertices[t[i]], b = m->vertices[t[i + 1]], cc = m->vertices[t[i + 2]];
      Vec3 n = m->normals[t[i]] + m->normals[t[i + 1]] + m->normals[t[i + 2]];
      if (Vec3::Dot(Vec3::Cross(b - a, cc - a), n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  // The quad faces a camera that looks along +z.
  EXPECT_EQ(Mesh::Primitive(PrimitiveShape::Quad)->normals[0], Vec3(0, 0, -1));
}

TEST_F(MeshMaterialTest, MeshCollidersReadMeshesThroughTheMemberTable) {
  auto* col = SceneObject::Create("Rock")->AddComponent<MeshCollider>();
  col->SetSharedMesh(Mesh::Primitive(PrimitiveShape::Cube));
  std::vector<Vec3> v;
  std::vector<int> t;
  ASSERT_TRUE(col->GetMeshData(v, t));
  EXPECT_EQ(v, Mesh::Primitive(PrimitiveShape::Cube)->vertices);
  // A cube has 6 faces of 2 triangles with 3 indices each, which makes 36.
  EXPECT_EQ(t.size(), 36u);
  // The collider hands indices out as int while the mesh keeps them unsigned, hence the cast
  // before comparing.
  EXPECT_EQ(static_cast<uint32_t>(t[5]), Mesh::Primitive(PrimitiveShape::Cube)->triangles()[5]);
}

TEST_F(MeshMaterialTest, MeshFilesRoundTripAndBadFilesSayWhatIsWrong) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m.uv = {{0, 0}, {0, 1}, {1, 0}};
  // Each entry holds four bone indices, then the four weights that go with them. The first vertex
  // is shared half and half by bones 0 and 1, the others belong wholly to one bone, and unused
  // places have weight 0.
  m.boneWeights = {BoneWeight{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}, BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}},
                   BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}};
  m.bindposes = {Mat4::Identity(), Mat4::TRS({0, -1, 0}, {}, {1, 1, 1})};
  m.boneNames = {"Root", "Tip"};
  m.SetTriangles({0, 1, 2});
  // Normals are worked out from the triangles, so the triangles have to be set first.
  m.RecalculateNormals();
  std::string err;
  auto back = Mesh::FromJsonText(m.ToJsonText(), "round.mesh.json", &err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->vertices, m.vertices);
  EXPECT_EQ(back->triangles(), m.triangles());
  EXPECT_EQ(back->boneNames, m.boneNames);
  ASSERT_EQ(back->boneWeights.size(), 3u);
  EXPECT_EQ(back->boneWeights[0].weights[1], 0.5f);
  // Element 13 is the y translation, so the -1 given to the second bind pose must come back there.
  EXPECT_EQ(back->bindposes[1].m[13], -1.0f);

  // Each case pairs a broken text with a piece of the message it must cause. With three vertices
  // the valid indices are 0 to 2, so index 3 is one too many, and a "uv" of two numbers is one
  // entry where three are needed.
  struct Bad {
    const char* text;
    const char* expect;
  } bad[] = {
      {"{not json", "not valid JSON"},
      {"[1,2]", "one JSON object"},
      {R"({"procedural": "teapot"})", "unknown \"procedural\" shape"},
      {R"({"triangles": [0,1,2]})", "\"vertices\" is missing"},
      {R"({"vertices": [0,0,0, 1,0,0, 0,1,0]})", "\"triangles\""},
      {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,3]})", "index 3 is past the 3 vertices"},
      {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1]})", "multiple of 3"},
      {R"({"vertices": [0,0,0, 1,0], "triangles": [0,1,2]})", "not a multiple of 3"},
      {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "uv": [0,0], "triangles": [0,1,2]})", "\"uv\" has 1 entries"},
      {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,2], "bindposes": [[1,2]]})", "16 numbers"},
  };
  // A failed load has to do three things: return null, name the file it was given, and say what is
  // wrong. Only a piece of the message is compared, so the rest of the wording can change freely.
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    std::string e;
    EXPECT_EQ(Mesh::FromJsonText(b.text, "broken.mesh.json", &e), nullptr);
    EXPECT_NE(e.find("broken.mesh.json"), std::string::npos) << e;
    EXPECT_NE(e.find(b.expect), std::string::npos) << e;
  }
}

TEST_F(MeshMaterialTest, RendererInstanceChangesOnlyThatRenderer) {
  Material shared("Dissolve");
  shared.SetFloat("_DissolveAmount", 0);
  auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetMaterial(&shared);
  b->SetMaterial(&shared);

  // Calling material() is what makes the copy and puts it in the slot. sharedMaterial() only reads
  // the slot, so the checks below can use it without making further copies.
  Material* own = a->material();
  ASSERT_NE(own, &shared);
  own->SetFloat("_DissolveAmount", 0.5f);
  EXPECT_EQ(a->sharedMaterial(), own);          // the slot now holds the copy
  EXPECT_EQ(a->material(), own);                // made once
  EXPECT_EQ(b->sharedMaterial(), &shared);      // the other renderer is untouched
  EXPECT_EQ(shared.GetFloat("_DissolveAmount"), 0.0f);
  EXPECT_EQ(own->shader, "Dissolve");
  EXPECT_NE(own->name().find("(Instance)"), std::string::npos);

  // Writing the shared asset reaches every renderer still using it.
  shared.SetColor("_Color", {0, 1, 0, 1});
  // b never asked for its own material, so it still points at the shared asset and sees the new
  // colour without being assigned again.
  EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 1, 0, 1));

  // Assigning an asset replaces the copy; the next write makes a new copy of the new asset.
  Material ice("Ice");
  a->SetMaterial(&ice);
  EXPECT_EQ(a->sharedMaterial(), &ice);
  Material* own2 = a->material();
  EXPECT_NE(own2, &ice);
  EXPECT_EQ(own2->shader, "Ice");

  // The copy goes with its renderer.
  Ref<Material> keep(own2);
  DestroyImmediate(a->sceneObject());
  EXPECT_FALSE(keep);
}

TEST_F(MeshMaterialTest, SharedMaterialListCopiedAndAssignedBack) {
  Material m1, m2, m3;
  auto* r = SceneObject::Create("R")->AddComponent<MeshRenderer>();
  r->SetSharedMaterials({Ref<Material>(&m1), Ref<Material>(&m2)});
  // This copies the whole vector, so changing an entry in it leaves the renderer's slots alone
  // until the list is handed back through SetSharedMaterials.
  std::vector<Ref<Material>> list = r->sharedMaterials;
  list[1] = Ref<Material>(&m3);
  EXPECT_EQ(r->sharedMaterials[1].get(), &m2);  // a copy until assigned back
  r->SetSharedMaterials(list);
  EXPECT_EQ(r->sharedMaterials[1].get(), &m3);
  // Reflection reaches the names baked overrides use.
  const ClassInfo& cls = r->GetClass();
  for (const char* n : {"shadowCastingMode", "receiveShadows", "sortingOrder", "sharedMaterials"})
    EXPECT_NE(cls.FindField(n), nullptr) << n;
  for (const char* n : {"sharedMaterial", "enabled"}) EXPECT_NE(cls.FindProperty(n), nullptr) << n;
  const PropertyInfo* en = cls.FindProperty("enabled");
  bool off = false;
  // The setter takes the object as its Object base and the value by address. The variable behind
  // that pointer must therefore have the property's own type, here bool.
  en->set(static_cast<Object*>(r), &off);
  EXPECT_FALSE(r->enabled());
  // The object itself is still active, so the false result comes from the enabled flag alone.
  EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(MeshMaterialTest, CopiesOfARendererKeepItsSlotsAndFlags) {
  Material m;
  auto* o = SceneObject::Create("Orig");
  o->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveShape::Sphere));
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMaterial(&m);
  // These values are there to be recognised in the copy, so a field that copying leaves out shows
  // up as a failed comparison.
  r->shadowCastingMode = ShadowCastingMode::Off;
  r->sortingOrder = 3;
  r->SetEnabled(false);
  SceneObject* copy = Instantiate(o);
  auto* cr = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(cr, nullptr);
  // The copied renderer points at the same material and mesh as the original. Copying an object
  // does not duplicate the assets it uses.
  EXPECT_EQ(cr->sharedMaterial(), &m);
  EXPECT_EQ(cr->mesh(), Mesh::Primitive(PrimitiveShape::Sphere));
  EXPECT_EQ(cr->shadowCastingMode, ShadowCastingMode::Off);
  EXPECT_EQ(cr->sortingOrder, 3);
  EXPECT_FALSE(cr->enabled());
}

TEST_F(MeshMaterialTest, MaterialFilesLoadAndBadOnesNameTheProblem) {
  std::string err;
  auto m = Material::FromJsonText(
      R"({"shader": "Dissolve", "color": [1, 0.5, 0], "colors": {"_EdgeColor": [0, 1, 0, 0.5]},
          "floats": {"_DissolveAmount": 0.25}, "offsets": {"_MainTex": [0.5, 0]}, "renderQueue": 3000})",
      "m.mat.json", &err);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->shader, "Dissolve");
  // The file gives only three numbers for the colour, and the missing alpha becomes 1.
  // "_EdgeColor" gives all four and keeps its alpha of 0.5.
  EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(m->GetColor("_EdgeColor"), Color(0, 1, 0, 0.5f));
  EXPECT_EQ(m->GetFloat("_DissolveAmount"), 0.25f);
  // The offset stored under "_MainTex" is the one that mainTextureOffset() reads.
  EXPECT_EQ(m->mainTextureOffset(), Vec2(0.5f, 0));
  // Nothing in the file says "transparent"; a render queue of 3000 is enough to make it so.
  EXPECT_TRUE(m->IsTransparent());

  struct Bad {
    const char* text;
    const char* expect;
  } bad[] = {
      {"[", "not valid JSON"},
      {R"({"shader": 3})", "\"shader\" must be a name"},
      {R"({"color": [1, 2]})", "\"color\" must be"},
      {R"({"floats": {"_X": "big"}})", "float \"_X\" must be a number"},
      {R"({"colors": [1]})", "\"colors\" must be an object"},
      {R"({"offsets": {"_MainTex": [1]}})", "offset \"_MainTex\""},
  };
  // As with meshes, a bad material gives null and a message with both the file name and the faulty
  // key.
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    std::string e;
    EXPECT_EQ(Material::FromJsonText(b.text, "bad.mat.json", &e), nullptr);
    EXPECT_NE(e.find("bad.mat.json"), std::string::npos) << e;
    EXPECT_NE(e.find(b.expect), std::string::npos) << e;
  }
}

TEST_F(MeshMaterialTest, ResourcesLoadMeshesMaterialsAndPictures) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs that go on at the same time out of each
  // other's files.
  fs::path root = fs::temp_directory_path() / ("smk_render_res_" + std::to_string(::getpid()));
  fs::create_directories(root / "Meshes");
  fs::create_directories(root / "Materials");
  std::ofstream(root / "Meshes" / "Ball.mesh.json") << R"({"procedural": "sphere"})";
  std::ofstream(root / "Materials" / "Red.mat.json") << R"({"shader": "Lit", "color": [1, 0, 0]})";
  std::ofstream(root / "Materials" / "Broken.mat.json") << R"({"color": "red"})";
  Resources::SetRoot(root);
  // Paths are relative to the root and leave the ending off: "Meshes/Ball" finds Ball.mesh.json,
  // and the type asked for is Mesh.
  Mesh* ball = Resources::Load<Mesh>("Meshes/Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_GT(ball->vertices.size(), 100u);
  Material* red = Resources::Load<Material>("Materials/Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
  // The same pointer comes back the second time, so a change to a loaded material is seen by
  // everyone who loaded it.
  EXPECT_EQ(Resources::Load<Material>("Materials/Red"), red);  // cached and shared
  {
    // The loader reports a broken file through the log, not to the caller, who only gets null. The
    // capture is limited to this block.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.mat.json"));
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Missing"), nullptr);
  }
  // The root outlives this test, so it goes back to the real assets folder before the temporary
  // one is deleted. The Dissolve material below is loaded after that change.
  Resources::SetRoot(fs::path(SMK_ASSETS_DIR) / "Resources");
  fs::remove_all(root);
  // The built-in shapes are resources too.
  EXPECT_NE(Resources::Load<Mesh>("Meshes/Cube"), nullptr);
  EXPECT_NE(Resources::Load<Material>("Materials/Dissolve"), nullptr);
}

}  // namespace
