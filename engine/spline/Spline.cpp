/*
 * Samples the path through the control points into a polyline with a running length table, then
 * answers position, direction and length queries from it. Each query calls Rebuild first, which
 * returns early while its inputs match the last build. Samples stay in local space and the
 * transform is applied on the way out, so moving the object needs no rebuild. The const queries
 * write these caches, so threads must not query one spline concurrently.
 */
#include "engine/spline/Spline.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

void Spline::Rebuild() const {
  if (builtFrom_ == points && builtSmooth_ == smooth && builtSamples_ == samplesPerSegment && !samples_.empty()) return;
  builtFrom_ = points;
  builtSmooth_ = smooth;
  builtSamples_ = samplesPerSegment;
  samples_.clear();
  lengths_.clear();
  if (points.size() < 2) return;
  const int per = smooth ? std::max(1, samplesPerSegment) : 1;
  const size_t n = points.size();
  // The first point goes in once and each segment adds only s = 1..per, so joints are not doubled:
  // 3 points at 16 samples give 33.
  samples_.push_back(points[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3 p0 = points[i == 0 ? 0 : i - 1], p1 = points[i], p2 = points[i + 1];
    const Vec3 p3 = points[std::min(i + 2, n - 1)];
    for (int s = 1; s <= per; ++s) {
      const float t = static_cast<float>(s) / per;
      samples_.push_back(smooth ? CatmullRom(p0, p1, p2, p3, t) : Vec3::Lerp(p1, p2, t));
    }
  }
  lengths_.push_back(0);
  for (size_t i = 1; i < samples_.size(); ++i)
    lengths_.push_back(lengths_.back() + Vec3::Distance(samples_[i - 1], samples_[i]));
}

Vec3 Spline::LocalAt(double percent) const {
  Rebuild();
  if (samples_.empty()) return {};
  const float total = lengths_.back();
  if (total <= 0) return samples_.front();
  const float want = static_cast<float>(std::clamp(percent, 0.0, 1.0)) * total;
  // Finds the first sample at or past the wanted length. With lengths 0, 2, 6 and percent 0.5,
  // want is 3, i is 2 and t is 0.25.
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
  if (it == lengths_.begin()) return samples_.front();
  if (it == lengths_.end()) return samples_.back();
  const size_t i = static_cast<size_t>(it - lengths_.begin());
  const float span = lengths_[i] - lengths_[i - 1];
  const float t = span > 0 ? (want - lengths_[i - 1]) / span : 0;
  return Vec3::Lerp(samples_[i - 1], samples_[i], t);
}

Vec3 Spline::EvaluatePosition(double percent) const {
  Rebuild();
  if (samples_.empty()) return transform()->position();
  return transform()->TransformPoint(LocalAt(percent));
}

Vec3 Spline::EvaluateDirection(double percent) const {
  Rebuild();
  if (samples_.empty()) return transform()->forward();
  const double d = 0.001;
  // Clamping makes the difference one-sided at either end, so the direction there still comes from
  // the path.
  const double a = std::clamp(percent - d, 0.0, 1.0), b = std::clamp(percent + d, 0.0, 1.0);
  Vec3 dir = transform()->TransformVector(LocalAt(b) - LocalAt(a));
  if (dir.SqrLength() < 1e-12f) return transform()->forward();
  return dir.Normalized();
}

float Spline::Length() const {
  Rebuild();
  float total = 0;
  // Each piece is transformed before measuring, since uneven scale stretches pieces differently by
  // direction.
  for (size_t i = 1; i < samples_.size(); ++i)
    total += transform()->TransformVector(samples_[i] - samples_[i - 1]).Length();
  return total;
}

SMK_REGISTER(Spline, "Engine.Spline") {
  SMK_FIELD(points);
  SMK_FIELD(smooth);
  SMK_FIELD(samplesPerSegment);
}

}  // namespace engine
