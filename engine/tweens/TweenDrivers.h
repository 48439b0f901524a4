#pragma once
// Engine-internal: what the transform tweens write. Each driver keeps a raw transform pointer;
// the manager never steps a tween whose target (that transform) is gone.
#include <functional>
#include <vector>

#include "engine/tweens/Tweens.h"

namespace engine::detail {

enum class Channel { Position, Rotation, Scale };

struct VirtualDriver final : TweenDriver {
  float from, to;
  std::function<void(float)> fn;
  VirtualDriver(float f, float t, std::function<void(float)> cb) : from(f), to(t), fn(std::move(cb)) {}
  void Start(bool relative) override {
    if (relative) to = from + to;
  }
  void Apply(float e, int loop, bool incremental) override;
};

struct QuatDriver final : TweenDriver {
  Transform* t;
  bool world;
  Quat endGiven, start, end;
  QuatDriver(Transform* tr, bool w, Quat e) : t(tr), world(w), endGiven(e) {}
  void Start(bool relative) override;
  void Apply(float e, int loop, bool incremental) override;
};

struct EulerDriver final : TweenDriver {
  Transform* t;
  bool world;
  Vec3 endGiven;
  RotateMode mode;
  Quat startQ;
  Vec3 startE, endE;
  EulerDriver(Transform* tr, bool w, Vec3 e, RotateMode m) : t(tr), world(w), endGiven(e), mode(m) {}
  void Start(bool relative) override;
  void Apply(float e, int loop, bool incremental) override;
};

struct LookAtDriver final : TweenDriver {
  Transform* t;
  Vec3 point;
  AxisConstraint constraint;
  Vec3 up;
  Quat start, end;
  LookAtDriver(Transform* tr, Vec3 p, AxisConstraint c, Vec3 u) : t(tr), point(p), constraint(c), up(u) {}
  void Start(bool relative) override;
  void Apply(float e, int loop, bool incremental) override;
};

// Offsets from the start value (position, local Euler offset, scale), written as start + offset.
struct OffsetDriver : TweenDriver {
  Transform* t;
  Channel channel;
  bool snapping;
  Vec3 startV;
  Quat startQ;
  OffsetDriver(Transform* tr, Channel c, bool snap) : t(tr), channel(c), snapping(snap) {}
  void CaptureStart();
  void WriteOffset(Vec3 offset);
};

struct PunchDriver final : OffsetDriver {
  Vec3 punch;
  float cycles;
  float elasticity;
  PunchDriver(Transform* tr, Channel c, Vec3 p, float duration, int vibrato, float elast, bool snap);
  void Start(bool relative) override { CaptureStart(); }
  void Apply(float e, int loop, bool incremental) override;
};

struct ShakeDriver final : OffsetDriver {
  Vec3 strength;
  float duration;
  int vibrato;
  float randomness;
  bool fadeOut;
  std::vector<Vec3> points;  // offsets at even steps; first and last are zero
  ShakeDriver(Transform* tr, Channel c, Vec3 s, float d, int v, float r, bool snap, bool fade)
      : OffsetDriver(tr, c, snap), strength(s), duration(d), vibrato(v), randomness(r), fadeOut(fade) {}
  void Start(bool relative) override;
  void Apply(float e, int loop, bool incremental) override;
};

struct PathDriver final : TweenDriver {
  Transform* t;
  std::vector<Vec3> waypoints;
  PathType type;
  bool closed, orient, local;
  std::vector<Vec3> pts;      // control points, the start first
  std::vector<Vec3> samples;  // the path sampled densely
  std::vector<float> cum;     // arc length up to each sample
  PathDriver(Transform* tr, std::vector<Vec3> w, PathType ty, bool c, bool o, bool l)
      : t(tr), waypoints(std::move(w)), type(ty), closed(c), orient(o), local(l) {}
  void Start(bool relative) override;
  void Apply(float e, int loop, bool incremental) override;
  Vec3 PointAt(float s) const;  // s: 0..1 of the arc length
};

}  // namespace engine::detail
