// The turned boxes the level author tests sight lines and contacts against: a piece turned on
// its corner covers less than its bounding box along the world axes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "tools/level_author/OrientedBox.h"

using namespace engine;
using smk::tools::authoring::OrientedBox;

namespace {

class OrientedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }

  // A unit cube collider scaled to `size`, turned by `euler`, at `at`.
  static OrientedBox Piece(Vec3 at, Vec3 size, Vec3 euler) {
    SceneObject* o = SceneObject::Create("Piece");
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles(euler);
    o->transform()->SetLocalScale(size);
    return OrientedBox::Of(o->AddComponent<BoxCollider>());
  }
};

TEST_F(OrientedBoxTest, LinesAndBoxesMeetOnlyWhereTheTurnedPieceIs) {
  // a 2 x 2 plate turned 45 degrees about z: a diamond reaching 1.41 from its middle along x and y
  const OrientedBox diamond = Piece({0, 0, 0}, {2, 2, 0.1f}, {0, 0, 45});
  struct Case {
    const char* what;
    Vec3 a, b;
    bool crosses;
  } lines[] = {
      {"through the middle", {0, 0, -5}, {0, 0, 5}, true},
      {"through a tip", {1.3f, 0, -5}, {1.3f, 0, 5}, true},
      {"through the corner of its bounding box", {1.0f, 1.0f, -5}, {1.0f, 1.0f, 5}, false},
      {"stopping short of it", {0, 0, -5}, {0, 0, -0.2f}, false},
  };
  for (const Case& c : lines) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(diamond.Crosses(c.a, c.b), c.crosses);
  }
  struct Touch {
    const char* what;
    OrientedBox other;
    bool touches;
  } boxes[] = {
      {"a small box in the corner of its bounding box", OrientedBox::Aligned({1.1f, 1.1f, 0}, {0.2f, 0.2f, 0.2f}), false},
      {"a small box at its tip", OrientedBox::Aligned({1.5f, 0, 0}, {0.2f, 0.2f, 0.2f}), true},
      {"a long bar turned the same way along its edge", Piece({0.7f, 0.7f, 0}, {3, 0.1f, 0.1f}, {0, 0, -45}), true},
      {"the same bar a little further out", Piece({0.78f, 0.78f, 0}, {3, 0.1f, 0.1f}, {0, 0, -45}), false},
  };
  for (const Touch& c : boxes) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(diamond.Touches(c.other, 0), c.touches);
    EXPECT_EQ(c.other.Touches(diamond, 0), c.touches);
  }
}

}  // namespace
