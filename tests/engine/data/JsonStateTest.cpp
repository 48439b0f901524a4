/*
 * Tests writing a component's fields to JSON and reading them back over an existing component.
 * Object references travel as instance ids, so the text is meaningful only while the objects it
 * names are alive in the same process. Reading touches just the fields that are present, and it
 * refuses malformed text, unknown fields and wrong types with an error that names the culprit.
 */
#include "engine/data/JsonState.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "TestTypes.h"

using namespace engine;
using namespace datatest;

namespace {

using JsonStateTest = DataTest;

TEST_F(JsonStateTest, RoundTripCopiesEveryFieldAndKeepsReferences) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  Probe* src = a->AddComponent<Probe>();
  Probe* other = b->AddComponent<Probe>();
  src->count = -3;
  src->speed = 0.1f;
  // Neither 0.1f nor 1.0 / 3.0 has a short exact decimal form, and both are compared for exact
  // equality below, so the writer must print enough digits to restore the same bits.
  src->precise = 1.0 / 3.0;
  src->flag = true;
  // Quotes and a backslash need escaping in JSON, and the last letter is outside ASCII.
  src->label = "quote \" and \\ and ü";
  src->mood = Mood::Angry;
  src->size = {1, 2};
  src->offset = {1.5f, -2, 3};
  src->turn = Quat::Euler(10, 20, 30);
  src->tint = {0.25f, 0.5f, 0.75f, 0.5f};
  src->mask = 1 << 11;
  src->target = b->transform();
  src->buddy = other;
  src->other = b;
  // The first stop refers to a live transform and the second to none, so references nested in a
  // list of structures are covered both ways.
  src->route = {{{1, 2, 3}, 0.5f, Ref<Transform>(a->transform())}, {{4, 5, 6}, 1, nullptr}};
  src->numbers = {3, 1, 4};
  src->switches = {true, false, true};
  src->onHit.AddPersistentCall(PersistentCall::Make(other, "PingInt", 9));

  std::string json = ToJson(src);
  EXPECT_NE(json.find("{\"instanceId\":" + std::to_string(b->transform()->InstanceId()) + "}"), std::string::npos);
  EXPECT_NE(json.find("\"mood\":5"), std::string::npos);  // enumerations by number

  Probe* dst = SceneObject::Create("C")->AddComponent<Probe>();
  std::string error;
  ASSERT_TRUE(FromJsonOverwrite(json, dst, &error)) << error;
  EXPECT_EQ(dst->count, -3);
  EXPECT_EQ(dst->speed, 0.1f);
  EXPECT_EQ(dst->precise, 1.0 / 3.0);
  EXPECT_TRUE(dst->flag);
  EXPECT_EQ(dst->label, src->label);
  EXPECT_EQ(dst->mood, Mood::Angry);
  EXPECT_EQ(dst->size, src->size);
  EXPECT_EQ(dst->offset, src->offset);
  EXPECT_EQ(dst->turn, src->turn);
  EXPECT_EQ(dst->tint, src->tint);
  EXPECT_EQ(dst->mask, 1 << 11);
  EXPECT_EQ(dst->target.get(), b->transform());
  EXPECT_EQ(dst->buddy.get(), other);
  EXPECT_EQ(dst->other.get(), b);
  ASSERT_EQ(dst->route.size(), 2u);
  EXPECT_EQ(dst->route[0].marker.get(), a->transform());
  EXPECT_EQ(dst->route[1].pos, (Vec3{4, 5, 6}));
  EXPECT_EQ(dst->route[1].marker.get(), nullptr);
  EXPECT_EQ(dst->numbers, (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(dst->switches, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(dst->onHit.calls.size(), 1u);
  EXPECT_EQ(dst->onHit.calls[0].target.get(), other);
  // Writing the copy again must give identical text, which also covers values not compared one by
  // one, such as the wait of each route stop.
  EXPECT_EQ(ToJson(dst), json);
}

TEST_F(JsonStateTest, OverwriteTouchesOnlyPresentFieldsAndDeadReferencesReadAsNone) {
  Probe* p = SceneObject::Create("P")->AddComponent<Probe>();
  SceneObject* gone = SceneObject::Create("Gone");
  p->count = 5;
  p->label = "keep";
  p->other = gone;
  // Taken while gone is alive, so the text holds its real id. After the destroy the same field is
  // written as id 0.
  std::string withGone = ToJson(p);
  DestroyImmediate(gone);
  EXPECT_NE(ToJson(p).find("\"other\":{\"instanceId\":0}"), std::string::npos);

  p->other = nullptr;
  // An id that no longer resolves is not an error: the read succeeds and the reference becomes
  // none.
  ASSERT_TRUE(FromJsonOverwrite(withGone, p));
  EXPECT_EQ(p->other.get(), nullptr);
  ASSERT_TRUE(FromJsonOverwrite(R"({"count": 8})", p));
  EXPECT_EQ(p->count, 8);
  EXPECT_EQ(p->label, "keep");
}

TEST_F(JsonStateTest, BadInputIsRefusedWithAReason) {
  Probe* p = SceneObject::Create("P")->AddComponent<Probe>();
  // reason must appear in the error text. For nested data it is the full path, as in
  // route[0].wait. The last row uses the id of a live object, but a scene object and not a Probe,
  // so it fails on the kind of object.
  struct Case {
    std::string json;
    const char* reason;
  } cases[] = {
      {"{not json", "malformed"},
      {R"({"count": "many"})", "count"},
      {R"({"nosuch": 1})", "nosuch"},
      {R"({"offset": [1, 2]})", "offset"},
      {R"({"route": [{"wait": "x"}]})", "route[0].wait"},
      {R"({"buddy": {"instanceId": )" + std::to_string(p->sceneObject()->InstanceId()) + "}}", "buddy"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(FromJsonOverwrite(c.json, p, &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

TEST_F(JsonStateTest, ObjectWithoutStateWritesEmptyObject) {
  SceneObject* o = SceneObject::Create("Plain");
  // A transform writes no fields here, and neither does null; both give an empty object, not an
  // error.
  EXPECT_EQ(ToJson(o->transform()), "{}");
  EXPECT_EQ(ToJson(nullptr), "{}");
  EXPECT_TRUE(FromJsonOverwrite("{}", o->transform()));
}

}  // namespace
