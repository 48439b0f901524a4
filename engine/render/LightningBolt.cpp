/*
 * Shapes the positions of a LineRenderer on the same object into a jagged line between two
 * transforms. OnLateFrame counts unscaled time and either calls Rebuild for a new random pattern
 * or drags the old points along with the ends. Rebuild resets the timer and takes its offsets from
 * Jitter.
 */
#include "engine/render/LightningBolt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace engine {

SMK_REGISTER(LightningBolt, "Engine.LightningBolt") {
  SMK_FIELD(start);
  SMK_FIELD(end);
  SMK_FIELD(segments);
  SMK_FIELD(amplitude);
  SMK_FIELD(refreshSeconds);
  SMK_METHOD(Rebuild);
}

float LightningBolt::Jitter() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps them to [-1, 1),
  // so 2^23 becomes 0.
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

void LightningBolt::OnLateFrame() {
  LineRenderer* line = GetComponent<LineRenderer>();
  if (!line || !line->enabled() || !start || !end) return;
  sinceRefresh_ += Time::unscaledDeltaTime;
  if (sinceRefresh_ >= refreshSeconds) {
    Rebuild();
    return;
  }
  // Between refreshes the pattern keeps its shape but follows both ends.
  const int n = line->positionCount();
  if (n < 2) return;
  const Vec3 a = start->position();
  const Vec3 b = end->position();
  // Both old ends are read before the loop, which overwrites them.
  const Vec3 oldA = line->GetPosition(0);
  const Vec3 oldB = line->GetPosition(n - 1);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / (n - 1);
    line->SetPosition(i, line->GetPosition(i) + (a - oldA) * (1 - t) + (b - oldB) * t);
  }
}

void LightningBolt::Rebuild() {
  sinceRefresh_ = 0;
  LineRenderer* line = GetComponent<LineRenderer>();
  if (!line || !start || !end) return;
  // At least two points keep n - 1 above zero in the division below.
  const int n = std::max(2, segments + 1);
  const Vec3 a = start->position();
  const Vec3 b = end->position();
  const Vec3 along = b - a;
  // Two directions across the bolt.
  Vec3 side = Vec3::Cross(along, Vec3::Up());
  // A vertical bolt is parallel to Up and its cross product vanishes, so Right stands in.
  if (side.SqrLength() < 1e-8f) side = Vec3::Cross(along, Vec3::Right());
  side = side.Normalized();
  const Vec3 up = Vec3::Cross(side, along).Normalized();
  // Straight into the line's own points (a bolt is rebuilt many times a second).
  std::vector<Vec3>& points = line->positions;
  points.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / (n - 1);
    const float reach = amplitude * std::sin(t * 3.14159265f);
    points[static_cast<size_t>(i)] = a + along * t + side * (Jitter() * reach) + up * (Jitter() * reach);
  }
  line->useWorldSpace = true;
}

}  // namespace engine
