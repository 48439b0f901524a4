// A recorded touch replayed headless through the real game scene: the arm's length frame by
// frame is what its tweens imply, and a second press during the extension snaps it back.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "InputGameScene.h"
#include "characters/CharacterSpawn.h"
#include "core/PunchController.h"
#include "weapons/KeepGlobalScale.h"
#include "engine/physics/Collider.h"
#include "engine/core/ProjectSettings.h"
#include "engine/platform/Input.h"

using namespace input_test;
using namespace Torvik::Smackaroo::Scripts;
using Systems::Controllers::PunchController;

namespace {

constexpr float kDt = 1.0f / 60;

class PunchReplayTest : public GameSceneTest {
 protected:
  void TearDown() override {
    engine::Input::StopReplay();
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    GameSceneTest::TearDown();
  }

  // Writes a recording: pointer at (x, y), held over [down, up) frame ranges counted from `start`.
  void WriteRecording(int64_t start, engine::Vec2 p, const std::vector<std::pair<int, int>>& holds) {
    file_ = std::filesystem::temp_directory_path() / ("smk_punch_replay_" + std::to_string(::getpid()) + ".jsonl");
    std::ofstream out(file_);
    out << R"({"input":"smackaroo","version":1,"screen":[540,960]})" << "\n";
    for (auto [down, up] : holds) {
      out << R"({"frame":)" << start + down << R"(,"x":)" << p.x << R"(,"y":)" << p.y << R"(,"buttons":1})" << "\n";
      out << R"({"frame":)" << start + up << R"(,"x":)" << p.x << R"(,"y":)" << p.y << R"(,"buttons":0})" << "\n";
    }
  }

  // An invisible wall on the aim layer across the level, `ahead` units in front of its camera;
  // the level's characters step aside so that the wall is what the arm reaches.
  float PlaceAimWall(float ahead) {
    using Pooling::CharacterSpawn;
    for (auto* spawn : manager->curLevel->sceneObject()->GetComponentsInChildren<CharacterSpawn>())
      spawn->sceneObject()->SetActive(false);
    engine::Transform* cam = manager->curLevel->GetLevelCamera();
    const float z = cam->position().z + ahead;
    engine::SceneObject* wall = engine::SceneObject::Create("AimWall", manager->curLevel->transform());
    wall->SetLayer(engine::ProjectSettings::Get().NameToLayer("AimLayer"));
    wall->transform()->SetPosition({0, 0, z + 0.5f});
    wall->AddComponent<engine::BoxCollider>()->size = {400, 400, 1};
    return z;  // the wall's front face
  }

  std::filesystem::path file_;
};

TEST_F(PunchReplayTest, TheArmFollowsItsTweensAndASecondPressSnapsItBack) {
  StartGame();
  auto* punch = dynamic_cast<PunchController*>(input->GetActiveController());
  ASSERT_NE(punch, nullptr) << "the punching arm is the stored weapon of a fresh install";
  const float wallZ = PlaceAimWall(12);
  Frame();

  // Hold 20 frames, release; press again 3 frames later (mid-extension), release 20 later.
  const int64_t start = engine::Time::frameCount + 1;
  WriteRecording(start, {300, 560}, {{0, 20}, {23, 43}});
  ASSERT_TRUE(engine::Input::StartReplay(file_.string()));

  const float rest = punch->_startingScale;
  auto* glove = punch->sceneObject()->GetComponentInChildren<Components::KeepGlobalScale>();
  ASSERT_NE(glove, nullptr);
  std::vector<float> lengths;  // one per frame from `start`
  float gloveSize = 0;          // the glove's largest world scale over the run
  float distance = 0;
  for (int f = 0; f < 90; ++f) {
    Frame();
    lengths.push_back(punch->playerArm->localScale().z);
    gloveSize = std::max(gloveSize, glove->transform()->lossyScale().z);
    if (f == 19) {
      // The last held frame: where the arm points and how far the wall is along that line.
      const engine::Vec3 from = punch->hittingRayPoint->position();
      const engine::Vec3 dir = punch->hittingRayPoint->forward();
      const engine::Vec3 hit = from + dir * ((wallZ - from.z) / dir.z);
      distance = (hit - punch->playerArm->position()).Length();
    }
  }
  ASSERT_GT(distance, 5.0f);
  const float end = distance + punch->distanceOffset;

  for (int f = 0; f <= 20; ++f) EXPECT_FLOAT_EQ(lengths[f], rest) << "held, frame " << f;
  // Released at frame 20: the tween counts from frame 21.
  for (int k = 1; k <= 2; ++k) {
    const float t = k * kDt;
    ASSERT_LT(t, punch->punchingDelay);
    EXPECT_NEAR(lengths[20 + k], rest + (end - rest) * punch->scaleFrontCurve.Evaluate(t / punch->punchingDelay), 1e-3f)
        << "extending, frame " << 20 + k;
  }
  EXPECT_GT(lengths[22], rest + 1) << "well under way";
  // Pressed again at frame 23: back at rest at once and for the whole hold.
  for (int f = 23; f <= 43; ++f) EXPECT_FLOAT_EQ(lengths[f], rest) << "second hold, frame " << f;

  // The second release punches the whole way: out, and back from the frame after the end.
  int k = 1;
  int f = 43;
  for (; k * kDt < punch->punchingDelay; ++k)
    EXPECT_NEAR(lengths[f + k], rest + (end - rest) * punch->scaleFrontCurve.Evaluate(k * kDt / punch->punchingDelay),
                1e-3f)
        << "frame " << f + k;
  EXPECT_NEAR(lengths[f + k], end, 1e-3f) << "full extension";
  f += k;
  for (int j = 1; f + j < static_cast<int>(lengths.size()); ++j) {
    const float t = j * kDt;
    const float want =
        t < punch->returningDelay ? end + (rest - end) * punch->scaleBackCurve.Evaluate(t / punch->returningDelay) : rest;
    EXPECT_NEAR(lengths[f + j], want, 1e-3f) << "returning, frame " << f + j;
  }
  EXPECT_NEAR(lengths.back(), rest, 1e-5f);
  EXPECT_NEAR(gloveSize, glove->globalScale.z, 1e-4f) << "the glove keeps its size while the arm stretches";
}

}  // namespace
