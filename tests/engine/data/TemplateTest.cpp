/*
 * Covers loading templates, data assets and texts from JSON documents and making copies of them. A
 * loaded template is cached and stays inactive in the asset scene; Instantiate then makes a copy
 * in the active scene whose internal references point into the copy, while assets and other
 * templates remain shared. Failed loads must return null, log one error that says where the fault
 * is, and leave no objects behind. Small documents can also be parsed straight from text, which
 * the later tests use where no fixture file is needed.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "TestTypes.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/data/Document.h"

using namespace engine;
using namespace datatest;

namespace {

class TemplateTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    CallLog().clear();
  }
};

TEST_F(TemplateTest, TemplateLoadsInactiveIntoTheAssetSceneWithEveryValueSet) {
  SceneObject* t = Resources::LoadTemplate("Character");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->scene(), World::Get().assetScene());
  EXPECT_FALSE(t->activeInHierarchy());
  EXPECT_EQ(Resources::LoadTemplate("Character"), t);  // cached

  EXPECT_EQ(t->name(), "Alien");
  EXPECT_EQ(t->tag(), "Puppet");  // from the fixture folder's project settings
  EXPECT_EQ(t->layer(), ProjectSettings::Get().NameToLayer("Ragdoll"));
  EXPECT_EQ(t->transform()->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(t->transform()->localScale(), (Vec3{2, 2, 2}));
  // Compared by angle with a small tolerance, because building a rotation from Euler angles
  // involves rounding.
  EXPECT_LT(Quat::Angle(t->transform()->localRotation(), Quat::Euler(0, 90, 0)), 0.01f);

  Probe* brain = t->GetComponent<Probe>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->count, 4);
  EXPECT_EQ(brain->speed, 2.5f);
  EXPECT_EQ(brain->label, "boss");
  EXPECT_EQ(brain->mood, Mood::Angry);
  // 128.0f / 255.0f is the byte value 128 scaled to the 0 to 1 range, and it must match exactly.
  EXPECT_EQ(brain->tint, (Color{1, 128.0f / 255.0f, 0, 1}));
  EXPECT_EQ(brain->size, (Vec2{3, 4}));
  // Layers 0 and 11 each set one bit: 1 + 2048 = 2049.
  EXPECT_EQ(brain->mask, (1 << 0) | (1 << 11));
  EXPECT_EQ(brain->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(brain->route.size(), 2u);
  EXPECT_EQ(brain->route[0].wait, 0.5f);
  EXPECT_EQ(brain->route[1].pos, (Vec3{0, 0, 1}));

  SceneObject* hips = t->transform()->Find("Hips")->sceneObject();
  SceneObject* head = t->transform()->Find("Hips/Head")->sceneObject();
  EXPECT_FALSE(head->activeSelf());
  EXPECT_EQ(head->layer(), 11);
  Probe* headProbe = head->GetComponent<Probe>();
  ASSERT_NE(headProbe, nullptr);
  EXPECT_FALSE(headProbe->enabled());
  EXPECT_EQ(brain->target.get(), hips->transform());  // an object id where a transform is wanted
  EXPECT_EQ(brain->buddy.get(), headProbe);
  EXPECT_EQ(brain->other.get(), head);  // a component id where an object is wanted

  Note* note = brain->note.get();
  ASSERT_NE(note, nullptr);
  // Compares pointers, not contents: a reference inside a template resolves to the same shared
  // asset that a direct load returns. The crate template below is held to the same rule.
  EXPECT_EQ(note, Resources::Load<Note>("Data/Hero"));
  SceneObject* crate = brain->crateTemplate.get();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate, Resources::LoadTemplate("Props/Crate"));
}

TEST_F(TemplateTest, CopiesPointIntoThemselvesAndShareAssets) {
  SceneObject* t = Resources::LoadTemplate("Character");
  ASSERT_NE(t, nullptr);
  SceneObject* copy = Instantiate(t);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), World::Get().activeScene());
  // The template itself is inactive in the asset scene, yet its copy comes up active. Head is
  // switched off by its own flag, and that is copied, so it stays off.
  EXPECT_TRUE(copy->activeInHierarchy());

  Probe* brain = copy->GetComponent<Probe>();
  SceneObject* head = copy->transform()->Find("Hips/Head")->sceneObject();
  Probe* headProbe = head->GetComponent<Probe>();
  EXPECT_FALSE(head->activeSelf());
  EXPECT_EQ(brain->target.get(), copy->transform()->Find("Hips"));
  EXPECT_EQ(brain->buddy.get(), headProbe);
  EXPECT_EQ(brain->other.get(), head);
  // This reference lies inside a list of structures, so remapping has to reach nested values as
  // well as plain fields.
  EXPECT_EQ(brain->route[0].marker.get(), head->transform());
  ASSERT_EQ(brain->onHit.calls.size(), 1u);
  EXPECT_EQ(brain->onHit.calls[0].target.get(), headProbe);
  // Assets and other templates are shared, not copied.
  EXPECT_EQ(brain->note.get(), t->GetComponent<Probe>()->note.get());
  EXPECT_EQ(brain->crateTemplate.get(), Resources::LoadTemplate("Props/Crate"));

  brain->onHit.Invoke();
  // The stored call was remapped, so it reaches the copy's head; the template's own head must have
  // logged nothing.
  EXPECT_EQ(headProbe->calls, std::vector<std::string>{"Head.PingInt(7)"});
  EXPECT_TRUE(t->transform()->Find("Hips/Head")->sceneObject()->GetComponent<Probe>()->calls.empty());
}

TEST_F(TemplateTest, EveryBrokenTemplateGivesOneErrorNamingFilePathAndField) {
  // One faulty template per row. Where the fault belongs to an object, path is that object's place
  // in the hierarchy, and field names the key or the class and member.
  struct Case {
    const char* name;
    const char* path;   // object path in the error ("" when the document is unreadable as a whole)
    const char* field;  // field in the error
    const char* what;
  } cases[] = {
      {"Broken/Missing", "", "", "missing file"},
      {"Broken/BadJson", "", "", "bad JSON"},
      {"Broken/BadId", "Root/Arm", "Probe.target", "bad id"},
      {"Broken/UnknownField", "Root/Arm", "Probe.sped", "unknown field"},
      {"Broken/WrongType", "Root/Arm", "Probe.count", "wrong value type"},
      {"Broken/UnknownClass", "Root/Arm", "components[0]", "unknown class Rocket"},
      {"Broken/CycleA", "Root", "Probe.crateTemplate", "cycle"},
      {"Broken/MissingAsset", "Root", "Probe.note", "Data/Nobody"},
      {"Broken/WrongRefKind", "Root/Arm", "Probe.buddy", "no Probe"},
      {"Broken/BadLayer", "Root/Arm", "layer", "Nowhere"},
  };
  for (const Case& c : cases) {
    // Taken before the load and compared after it, so half-built objects left in the asset scene
    // are noticed.
    size_t before = World::Get().assetScene()->rootCount();
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate(c.name), nullptr) << c.name;
    auto entries = log.Entries();
    // Must hold before entries[0] is read. It also means that a fault deep in the document is
    // reported once, not again at each level above it.
    ASSERT_EQ(entries.size(), 1u) << c.name;
    const std::string& msg = entries[0].message;
    EXPECT_EQ(entries[0].level, LogLevel::Error) << msg;
    std::string file = std::string(c.name) + ".template.json";
    EXPECT_NE(msg.find(file), std::string::npos) << msg;
    if (*c.path) {
      // The colons on both sides pin the whole path, so "Root" does not match a message about
      // "Root/Arm".
      EXPECT_NE(msg.find(std::string(": ") + c.path + ": "), std::string::npos) << msg;
    }
    EXPECT_NE(msg.find(c.field), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    EXPECT_EQ(World::Get().assetScene()->rootCount(), before) << "a failed template left objects behind: " << msg;
  }
}

TEST_F(TemplateTest, DocumentChecksThatNeedNoFile) {
  // Each expected text starts at the object's name where there is one. For a duplicate id that is
  // B, the second user of "x", since the first use was valid when it was read.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", "B: id: duplicate id \"x\""},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "A: colour: unknown key"},
      {R"({"objects": [{"name": "A", "tag": "Nope"}]})", "A: tag: tag \"Nope\" is not defined"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Transform"}]}]})", "A: components[0]: a transform"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Note"}]}]})", "Note is not a component class"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"mood": "Sleepy"}}]}]})",
       "A: Probe.mood: \"Sleepy\" is not a member of Mood"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"route": [{"pos": [1, 2]}]}}]}]})",
       "A: Probe.route[0].pos: wrong value type"},
      {R"({"objects": [{"name": "A", "transform": {"localScale": [1, "x", 1]}}]})", "A: transform.localScale"},
      {R"({"objects": {}})", "objects: expected an array"},
      {R"([1, 2])", "must be a JSON object"},
  };
  for (const auto& c : cases) {
    DocumentError err;
    EXPECT_EQ(ParseDocumentText(c.text, "doc.json", &err), nullptr) << c.text;
    EXPECT_NE(err.ToString().find(c.expect), std::string::npos) << c.text << " -> " << err.ToString();
  }
}

TEST_F(TemplateTest, DataAssetsAndTextsLoadOnceAndAreShared) {
  Note* a = Resources::Load<Note>("Data/Hero");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->level, 3);
  EXPECT_EQ(a->title, "Hero");
  EXPECT_EQ(a->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a->mood, Mood::Angry);
  EXPECT_EQ(a->resourceName(), "Data/Hero");
  ASSERT_NE(a->text.get(), nullptr);
  EXPECT_EQ(a->text->text, "hello");

  // Changes the one cached asset, so the next load sees 99 as well. Code that writes to a loaded
  // asset affects its other users.
  a->level = 99;  // shared and mutable for the process
  EXPECT_EQ(Resources::Load<Note>("Data/Hero")->level, 99);
  // Asking for the base class finds the same cached asset; the class requested does not lead to a
  // second copy.
  EXPECT_EQ(Resources::Load("Data/Hero", DataAsset::StaticClass()), a);

  TextAsset* list = Resources::LoadText("Text/LevelList");
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->text.find("levelSequenceData"), std::string::npos);

  // Empties the cache, so the next load reads the document again and level is back to 3. The
  // pointer a is not used after this.
  Resources::Clear();
  Note* fresh = Resources::Load<Note>("Data/Hero");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->level, 3);
}

TEST_F(TemplateTest, MissingOrMismatchedResourceIsNoneWithOneLogLine) {
  // Each row pairs a name with the class asked for, since the same name can be valid for one class
  // and not for another. The name that climbs out with ".." is refused as a name, not reported as
  // missing.
  struct Case {
    const char* name;
    const ClassInfo& cls;
    const char* expect;
  } cases[] = {
      {"Data/Nobody", Note::StaticClass(), "Data/Nobody"},
      {"Text/Greeting", Note::StaticClass(), "Text/Greeting"},  // exists, but only as text
      {"Data/NotAnAsset", Note::StaticClass(), "not a data asset class"},
      {"../ProjectSettings", TextAsset::StaticClass(), "bad resource name"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Resources::Load(c.name, c.cls), nullptr) << c.name;
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u) << c.name;
    EXPECT_NE(entries[0].message.find(c.expect), std::string::npos) << entries[0].message;
  }
}

TEST_F(TemplateTest, InstancedTemplatesInsideDocumentsBecomeCopies) {
  // Stage refers to id "c" before the child that defines it appears, so references can be resolved
  // only once the whole document is known. The child is an instance of another template with its
  // own position and one added component.
  const char* text = R"({"objects": [{"name": "Stage", "components": [{"class": "Probe", "fields": {"other": {"ref": "c"}}}],
    "children": [{"instance": "Props/Crate", "id": "c", "transform": {"localPosition": [0, 5, 0]},
                  "components": [{"class": "Recorder", "fields": {"value": 2}}]}]}]})";
  DocumentError err;
  auto table = ParseDocumentText(text, "stage.json", &err);
  ASSERT_NE(table, nullptr) << err.ToString();
  // Parsing gave only a table; the objects come into being here, and the document's single
  // top-level object yields one root.
  auto roots = table->Instantiate(World::Get().assetScene());
  ASSERT_EQ(roots.size(), 1u);
  SceneObject* crate = roots[0]->transform()->GetChild(0)->sceneObject();
  EXPECT_EQ(crate->name(), "Crate");
  // A copy and not the shared template, so the position and the extra Recorder do not alter
  // Props/Crate itself. The label comes from the template, the Recorder value from this document.
  EXPECT_NE(crate, Resources::LoadTemplate("Props/Crate"));
  EXPECT_EQ(crate->GetComponent<Probe>()->label, "crate");
  EXPECT_EQ(crate->GetComponent<Recorder>()->value, 2);
  EXPECT_EQ(crate->transform()->localPosition(), (Vec3{0, 5, 0}));
  // The id given to an instance stands for the root object of its copy.
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->other.get(), crate);
  DestroyImmediate(roots[0]);
}

}  // namespace
