// The document writer and values JSON cannot hold: an infinity that is the class default (a
// joint that never breaks) is left out and comes back from the loader; one set on purpose is
// reported instead of being written as a null the loader would refuse.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "tools/level_baker/DocumentWriter.h"

using namespace engine;

namespace DocumentWriterTests {

// A minimal component with one field whose default JSON cannot hold and one with an ordinary
// default, so each test can change a single field and know exactly what should be written.
class Spring : public Behaviour {
  SMK_CLASS(Spring, Behaviour)
 public:
  float breakForce = std::numeric_limits<float>::infinity();
  float stiffness = 2;
};
// Writer and loader deal with the fields under the names registered here.
SMK_REGISTER(Spring, "DocumentWriterTests.Spring") {
  SMK_FIELD(breakForce);
  SMK_FIELD(stiffness);
}

}  // namespace DocumentWriterTests

using DocumentWriterTests::Spring;

class DocumentWriterTest : public ::testing::Test {
 protected:
  // The world is a global shared by the tests, so it is emptied both before and after each one.
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }

  // The world takes ownership of the object. The raw pointer is read before the move, which leaves
  // the unique_ptr empty, and is good until the world is reset.
  SceneObject* Root(Scene* scene) {
    auto o = std::make_unique<SceneObject>();
    o->SetName("Root");
    SceneObject* raw = o.get();
    World::Get().AdoptRoot(scene, std::move(o));
    return raw;
  }
};

TEST_F(DocumentWriterTest, DefaultInfinityIsLeftOutAndReadsBack) {
  Scene scene("s", -1, false);
  SceneObject* root = Root(&scene);
  // 5 differs from the default 2, so a "fields" object has to be written and the at() calls below
  // find it.
  root->AddComponent<Spring>()->stiffness = 5;

  smk::tools::DocumentWriter writer(nullptr);
  nlohmann::json doc = writer.Write({root});
  EXPECT_TRUE(writer.warnings.empty());
  const nlohmann::json& fields = doc.at("objects").at(0).at("components").at(0).at("fields");
  EXPECT_FALSE(fields.contains("breakForce"));
  EXPECT_EQ(fields["stiffness"], 5);

  DocumentError error;
  // The text never mentions breakForce, so the infinity read back comes from the constructor of
  // the new Spring.
  auto table = ParseDocumentText(doc.dump(), "written", &error);
  ASSERT_TRUE(table) << error.ToString();
  auto roots = table->Instantiate(&scene);
  ASSERT_EQ(roots.size(), 1u);
  auto* back = roots[0]->GetComponent<Spring>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->breakForce, std::numeric_limits<float>::infinity());
  EXPECT_EQ(back->stiffness, 5);
}

TEST_F(DocumentWriterTest, NonFiniteValueThatIsNotTheDefaultIsReported) {
  Scene scene("s", -1, false);
  SceneObject* root = Root(&scene);
  // NaN compares unequal to everything, so it cannot pass for the default. breakForce keeps its
  // default infinity, hence exactly one warning.
  root->AddComponent<Spring>()->stiffness = std::numeric_limits<float>::quiet_NaN();

  smk::tools::DocumentWriter writer(nullptr);
  nlohmann::json doc = writer.Write({root});
  ASSERT_EQ(writer.warnings.size(), 1u);
  EXPECT_NE(writer.warnings[0].find("Spring.stiffness"), std::string::npos) << writer.warnings[0];
  const nlohmann::json& component = doc.at("objects").at(0).at("components").at(0);
  // stiffness was the only changed field, so the writer may leave out "fields" altogether; both
  // forms are accepted.
  EXPECT_FALSE(component.contains("fields") && component.at("fields").contains("stiffness"));
  DocumentError error;
  // The JSON library dumps NaN as null, so a value that had slipped through would show up here as
  // a parse error.
  EXPECT_TRUE(ParseDocumentText(doc.dump(), "written", &error)) << error.ToString();
}
