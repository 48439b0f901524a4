/*
 * Drivers turn eased progress into writes to a transform or a callback. Start reads the target's
 * pose and works out the end; Apply then computes each value from that stored start instead of the
 * current pose, so frames build up no drift and Start has to come first. Value and rotation
 * drivers let e leave 0..1 for overshooting eases, while punches, shakes and paths clamp it. Punch
 * and shake share the start capture and offset writing of OffsetDriver.
 */
#include "engine/tweens/TweenDrivers.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine::detail {

namespace {
// Result lies in (-180, 180]: 350 becomes -10, -190 becomes 170 and -180 becomes 180.
float Wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}
Vec3 Round(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
Quat GetRotation(Transform* t, bool world) { return world ? t->rotation() : t->localRotation(); }
void SetRotation(Transform* t, bool world, Quat q) {
  if (world)
    t->SetRotation(q);
  else
    t->SetLocalRotation(q);
}
Quat Power(Quat q, int n) {
  Quat r = Quat::Identity();
  for (int i = 0; i < n; ++i) r = r * q;
  return r;
}
}  // namespace

void VirtualDriver::Apply(float e, int loop, bool incremental) {
  float delta = to - from;
  // Each incremental loop starts where the last ended: from 0 to 10, loop 2 at e = 0.5 gives 20 +
  // 5 = 25.
  float base = incremental ? from + delta * static_cast<float>(loop) : from;
  if (fn) fn(base + delta * e);
}

void QuatDriver::Start(bool relative) {
  start = GetRotation(t, world);
  end = relative ? start * endGiven : endGiven;
}

void QuatDriver::Apply(float e, int loop, bool incremental) {
  Quat base = start;
  // end * start.Inverse() is the turn made by one loop, applied once per finished loop. For a turn
  // from 0 to 90 degrees about one axis, loop 2 runs from 180 to 270.
  if (incremental && loop > 0) base = Power(end * start.Inverse(), loop) * start;
  Quat target = incremental ? (end * start.Inverse()) * base : end;
  SetRotation(t, world, Quat::SlerpUnclamped(base, target, e).Normalized());
}

void EulerDriver::Start(bool relative) {
  startQ = GetRotation(t, world);
  startE = startQ.EulerAngles();
  switch (mode) {
    case RotateMode::Fast: {
      Vec3 target = relative ? startE + endGiven : endGiven;
      // Takes the short way round on each axis: from 350 to 10 the difference -340 wraps to 20, so
      // the end is 370. FastBeyond360 skips the wrap and keeps full turns.
      endE = {startE.x + Wrap180(target.x - startE.x), startE.y + Wrap180(target.y - startE.y),
              startE.z + Wrap180(target.z - startE.z)};
      break;
    }
    case RotateMode::FastBeyond360: endE = relative ? startE + endGiven : endGiven; break;
    case RotateMode::WorldAxisAdd:
    // Here endE holds the angles to add, not a final orientation, so relative makes no difference.
    case RotateMode::LocalAxisAdd: endE = endGiven; break;
  }
}

void EulerDriver::Apply(float e, int loop, bool incremental) {
  float k = incremental ? static_cast<float>(loop) + e : e;
  switch (mode) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360: SetRotation(t, world, Quat::Euler(startE + (endE - startE) * k)); break;
    // Multiplying on the left turns about the world axes; on the right, as below, about the
    // target's own axes.
    case RotateMode::WorldAxisAdd: SetRotation(t, world, (Quat::Euler(endE * k) * startQ).Normalized()); break;
    case RotateMode::LocalAxisAdd: SetRotation(t, world, (startQ * Quat::Euler(endE * k)).Normalized()); break;
  }
}

void LookAtDriver::Start(bool) {
  start = t->rotation();
  Vec3 dir = point - t->position();
  // A point within about 0.00001 units of the target gives no usable direction, so the rotation
  // stays as it is.
  if (dir.SqrLength() < 1e-10f) {
    end = start;
    return;
  }
  end = Quat::LookRotation(dir, up);
  if (constraint != AxisConstraint::None) {
    Vec3 s = start.EulerAngles(), f = end.EulerAngles();
    // Only the constrained axis takes its angle from the look rotation; the other two keep their
    // starting angles.
    Vec3 keep = s;
    if (constraint == AxisConstraint::X) keep.x = f.x;
    if (constraint == AxisConstraint::Y) keep.y = f.y;
    if (constraint == AxisConstraint::Z) keep.z = f.z;
    end = Quat::Euler(keep);
  }
}

void LookAtDriver::Apply(float e, int, bool) { t->SetRotation(Quat::SlerpUnclamped(start, end, e).Normalized()); }

void OffsetDriver::CaptureStart() {
  switch (channel) {
    case Channel::Position: startV = t->localPosition(); break;
    case Channel::Rotation: startQ = t->localRotation(); break;
    case Channel::Scale: startV = t->localScale(); break;
  }
}

void OffsetDriver::WriteOffset(Vec3 offset) {
  switch (channel) {
    case Channel::Position: {
      // The offset is added to the captured start, so a zero offset puts the target back, apart
      // from rounding when snapping. Snapping affects the position channel only.
      Vec3 p = startV + offset;
      t->SetLocalPosition(snapping ? Round(p) : p);
      break;
    }
    case Channel::Rotation: t->SetLocalRotation((startQ * Quat::Euler(offset)).Normalized()); break;
    case Channel::Scale: t->SetLocalScale(startV + offset); break;
  }
}

PunchDriver::PunchDriver(Transform* tr, Channel c, Vec3 p, float duration, int vibrato, float elast, bool snap)
    : OffsetDriver(tr, c, snap), punch(p), elasticity(Clamp01(elast)) {
  // At least one full swing, however short the punch.
  cycles = std::max(1.0f, static_cast<float>(std::max(1, vibrato)) * std::max(0.0f, duration));
}

void PunchDriver::Apply(float e, int, bool) {
  float p = Clamp01(e);
  if (p >= 1) {
    WriteOffset(Vec3::Zero());
    return;
  }
  float s = std::sin(2 * kPi * cycles * p);
  // Elasticity scales only the swing to the far side of the start: 0 removes it, 1 leaves it at
  // full strength.
  if (s < 0) s *= elasticity;
  WriteOffset(punch * (s * (1 - p)));
}

void ShakeDriver::Start(bool) {
  CaptureStart();
  // n segments need n + 1 points. The first and last stay zero, so the shake begins and ends at
  // rest, and the minimum of 2 leaves at least one displaced point between them.
  int n = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * std::max(0.0f, duration))));
  points.assign(static_cast<size_t>(n) + 1, Vec3::Zero());
  // A random first direction, then each one roughly opposite the last, turned by up to
  // `randomness` degrees about a random axis across it.
  Vec3 dir;
  // Rejecting samples outside the unit sphere keeps directions evenly spread; very short ones are
  // rejected because they normalise poorly.
  do {
    dir = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
  } while (dir.SqrLength() < 1e-4f || dir.SqrLength() > 1);
  dir = dir.Normalized();
  for (int k = 1; k < n; ++k) {
    if (k > 1) {
      Vec3 axis = Vec3::Cross(dir, Vec3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)});
      // A random vector nearly parallel to dir gives no axis. Up replaces it, or Right when dir is
      // itself close to vertical.
      if (axis.SqrLength() < 1e-8f) axis = Vec3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vec3::Up() : Vec3::Right());
      float angle = Random::Range(-randomness, randomness);
      dir = (Quat::AngleAxis(angle, axis) * -dir).Normalized();
    }
    float fade = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(n) : 1;
    points[static_cast<size_t>(k)] = Vec3::Scale(dir, strength) * fade;
  }
}

void ShakeDriver::Apply(float e, int, bool) {
  if (points.size() < 2) return;
  float n = static_cast<float>(points.size() - 1);
  float x = Clamp01(e) * n;
  size_t k = static_cast<size_t>(std::floor(x));
  // At e = 1, k is the last index and has no following point to blend with.
  if (k >= points.size() - 1) {
    WriteOffset(points.back());
    return;
  }
  float f = x - static_cast<float>(k);
  WriteOffset(Vec3::Lerp(points[k], points[k + 1], f));
}

namespace {
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  // Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents.
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}
}  // namespace

void PathDriver::Start(bool relative) {
  Vec3 origin = local ? t->localPosition() : t->position();
  pts.clear();
  pts.push_back(origin);
  // Relative waypoints are each measured from the origin, not from the waypoint before.
  for (Vec3 w : waypoints) pts.push_back(relative ? origin + w : w);
  if (closed && pts.size() > 1) pts.push_back(origin);
  samples.clear();
  cum.clear();
  if (pts.size() < 2) {
    samples.push_back(origin);
    cum.push_back(0);
    return;
  }
  const int perSegment = type == PathType::Linear ? 1 : 16;
  samples.push_back(pts[0]);
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    // A closed path ends with a copy of the origin, so the neighbour before the first point is the
    // second to last entry, and the one after the end is pts[1]. An open path repeats its end
    // point instead.
    Vec3 p0 = i > 0 ? pts[i - 1] : (closed && pts.size() > 2 ? pts[pts.size() - 2] : pts[i]);
    Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : (closed && pts.size() > 2 ? pts[1] : pts[i + 1]);
    for (int k = 1; k <= perSegment; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(perSegment);
      samples.push_back(type == PathType::Linear ? Vec3::Lerp(pts[i], pts[i + 1], u)
                                                 : CatmullRom(p0, pts[i], pts[i + 1], p3, u));
    }
  }
  // cum[i] is the path length up to samples[i]; PointAt searches it so that equal progress covers
  // equal distance, however far apart the waypoints are.
  cum.push_back(0);
  for (size_t i = 1; i < samples.size(); ++i) cum.push_back(cum.back() + Vec3::Distance(samples[i - 1], samples[i]));
}

Vec3 PathDriver::PointAt(float s) const {
  if (samples.size() < 2 || cum.back() <= 0) return samples.empty() ? Vec3{} : samples.back();
  // With cumulative lengths 0, 1, 4 and s = 0.5 the target is 2, which falls in the second segment
  // at f = (2 - 1) / 3.
  float target = Clamp01(s) * cum.back();
  size_t i = 1;
  while (i < cum.size() - 1 && cum[i] < target) ++i;
  float seg = cum[i] - cum[i - 1];
  float f = seg > 0 ? (target - cum[i - 1]) / seg : 1;
  return Vec3::Lerp(samples[i - 1], samples[i], f);
}

void PathDriver::Apply(float e, int, bool) {
  float s = Clamp01(e);
  Vec3 p = PointAt(s);
  if (local)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);
  if (!orient || samples.size() < 2) return;
  float ds = 0.01f;
  // The direction comes from points 1% of the length behind and ahead. PointAt clamps, so at
  // either end of the path one of them is the end itself.
  Vec3 a = PointAt(s - ds), b = PointAt(s + ds);
  Vec3 dir = b - a;
  if (dir.SqrLength() < 1e-10f) return;
  Quat q = Quat::LookRotation(dir, Vec3::Up());
  if (local)
    t->SetLocalRotation(q);
  else
    t->SetRotation(q);
}

}  // namespace engine::detail
