// AnimationPlayer: sampling clips, composing layers into a pose, writing it, root motion.
#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationPlayerInternal.h"

namespace engine {

using namespace animation_detail;

// ------------------------------------------------------------------------ sampling

void AnimationPlayer::Sample(int li, const Playback& p, std::vector<Vec4>& values, std::vector<uint8_t>& has) {
  // Only the flags are cleared; values keeps old entries, so callers must check has before reading
  // one.
  std::fill(has.begin(), has.end(), 0);
  if (li >= static_cast<int>(stateCurves_.size()) || p.state < 0 ||
      p.state >= static_cast<int>(stateCurves_[li].size()))
    return;
  const StateCurves& sc = stateCurves_[li][p.state];
  AnimationClip* clip = sc.clip.get();
  if (!clip) return;
  const AnimatorState& s = bound_->layers()[li].states[p.state];
  const float local = clip->LocalTime(p.time, s.EffectiveWrap());
  const auto& curves = clip->curves();
  // Bounded by both sizes, since the clip's curve list and the bindings built from it are
  // separate. A binding of -1 marks a curve without a target.
  for (size_t ci = 0; ci < curves.size() && ci < sc.binding.size(); ++ci) {
    int b = sc.binding[ci];
    if (b < 0) continue;
    Vec4 v = curves[ci].Evaluate(local);
    // Euler curves become quaternions here, so everything bound as a rotation can be slerped.
    if (curves[ci].property() == CurveProperty::LocalEulerAngles) v = V4(Quat::Euler(v.x, v.y, v.z));
    values[b] = v;
    has[b] = 1;
  }
}

// Layers are applied in order over the rest values, each one mixing with the result of those below
// it. Only pose_ is filled; the transforms are untouched until WritePose.
void AnimationPlayer::ComposePose(const std::vector<LayerRun>& layers) {
  const size_t n = bindings_.size();
  for (size_t i = 0; i < n; ++i) pose_[i] = bindings_[i].rest;
  auto mix = [](BindKind k, Vec4 a, Vec4 b, float t) {
    return k == BindKind::Rotation ? V4(Quat::Slerp(Q(a), Q(b), t)) : LerpV(a, b, t);
  };
  for (size_t li = 0; li < layers.size(); ++li) {
    const LayerRun& L = layers[li];
    // Layer 0 ignores its stored weight and always applies fully.
    const float w = li == 0 ? 1.0f : Clamp01(L.weight);
    if (w <= 0 || L.current.state < 0) continue;
    Sample(static_cast<int>(li), L.current, sampleA_, hasA_);
    const bool blend = L.blending && L.next.state >= 0;
    float t = 0;
    if (blend) {
      Sample(static_cast<int>(li), L.next, sampleB_, hasB_);
      // A blend without duration counts as finished, which also avoids dividing by zero.
      t = L.blendDuration > 0 ? Clamp01(L.blendElapsed / L.blendDuration) : 1.0f;
    }
    for (size_t i = 0; i < n; ++i) {
      const bool a = hasA_[i], b = blend && hasB_[i];
      if (!a && !b) continue;
      const BindKind k = bindings_[i].kind;
      const Vec4 base = pose_[i];
      // A state that lacks the property contributes the value from below. With base 0, current 10,
      // no next value and t 0.25, v is 7.5; a layer weight of 0.5 then gives 3.75.
      Vec4 v = a ? sampleA_[i] : base;
      if (blend) v = mix(k, v, b ? sampleB_[i] : base, t);
      pose_[i] = w >= 1 ? v : mix(k, base, v, w);
    }
  }
}

// Returns false when switching an object on or off destroyed the player; the caller must then
// leave it alone.
bool AnimationPlayer::WritePose() {
  Ref<AnimationPlayer> self(this);
  // Sizes are read again on each pass because SetActive below can run code that changes these
  // lists.
  for (size_t i = 0; i < bindings_.size() && i < pose_.size(); ++i) {
    const Binding& b = bindings_[i];
    Transform* t = b.target.get();
    // With root motion on, the player's own position and rotation are moved by ApplyRootMotion, so
    // writing the curve values here would overwrite that travel.
    if (!t || (b.root && applyRootMotion)) continue;
    const Vec4 v = pose_[i];
    switch (b.kind) {
      case BindKind::Position:
        if (!(t->localPosition() == V3(v))) t->SetLocalPosition(V3(v));
        break;
      case BindKind::Rotation: {
        Quat q = Q(v);
        if (!(t->localRotation() == q)) t->SetLocalRotation(q);
        break;
      }
      case BindKind::Scale:
        if (!(t->localScale() == V3(v))) t->SetLocalScale(V3(v));
        break;
      case BindKind::Active: {
        // A blended value switches at the midpoint, and exactly 0.5 counts as off.
        bool want = v.x > 0.5f;
        SceneObject* go = t->sceneObject();
        if (go->activeSelf() != want) {
          go->SetActive(want);  // runs lifecycle steps at once; they may do anything
          if (!self) return false;
        }
        break;
      }
    }
  }
  return true;
}

// ------------------------------------------------------------------------ root motion

AnimationPlayer::RootDelta AnimationPlayer::RootMotionOf(int li, const Playback& p) const {
  RootDelta d{Vec3{}, Quat::Identity()};
  if (p.state < 0 || p.time == p.prevTime || li >= static_cast<int>(stateCurves_.size()) ||
      p.state >= static_cast<int>(stateCurves_[li].size()))
    return d;
  const StateCurves& sc = stateCurves_[li][p.state];
  const AnimationClip* clip = sc.clip.get();
  if (!clip || (sc.rootPosition < 0 && sc.rootRotation < 0)) return d;
  const auto& curves = clip->curves();
  // A missing position or rotation curve reads as zero or identity, so a clip with just one of
  // them still yields a valid delta.
  auto pos = [&](float t) { return sc.rootPosition >= 0 ? V3(curves[sc.rootPosition].Evaluate(t)) : Vec3{}; };
  auto rot = [&](float t) {
    if (sc.rootRotation < 0) return Quat::Identity();
    const ClipCurve& c = curves[sc.rootRotation];
    Vec4 v = c.Evaluate(t);
    return c.property() == CurveProperty::LocalEulerAngles ? Quat::Euler(v.x, v.y, v.z) : Q(v);
  };
  const AnimatorState& s = bound_->layers()[li].states[p.state];
  const ClipWrapMode wrap = s.EffectiveWrap();
  const float len = clip->length();

  // The motion between two clip times, expressed in the root's frame at the first one, is
  // chained segment by segment so looping clips keep moving from where the last loop ended.
  auto add = [&](float t0, float t1) {
    // The step is turned into the root's frame at t0 and then by the rotation gathered so far, so
    // a clip that walks and turns continues along its new heading in the next segment.
    Quat q0inv = rot(t0).Inverse();
    d.position += d.rotation * (q0inv * (pos(t1) - pos(t0)));
    d.rotation = (d.rotation * (q0inv * rot(t1))).Normalized();
  };
  if (wrap == ClipWrapMode::Loop) {
    const double c = clip->duration();
    // Floor rather than truncation keeps the cycle number right for negative times, which backward
    // playback can reach. For a 2 second clip going from 1.5 to 4.5, ka is 0 and kb is 2, so the
    // segments are 1.5 to 2, one full cycle, and 0 to 0.5: 3 seconds of motion.
    const long long ka = static_cast<long long>(std::floor(p.prevTime / c));
    const long long kb = static_cast<long long>(std::floor(p.time / c));
    const float a = clip->LocalTime(p.prevTime, wrap), b = clip->LocalTime(p.time, wrap);
    if (ka == kb) {
      add(a, b);
    } else {
      const bool forward = p.time > p.prevTime;
      // Only whole cycles between the two partial ones are counted, and the cap bounds the work
      // when one step spans a great many loops.
      long long full = std::min<long long>(std::llabs(kb - ka) - 1, AnimationClip::kMaxCyclesPerStep);
      if (forward) {
        add(a, len);
        for (long long i = 0; i < full; ++i) add(0, len);
        add(0, b);
      } else {
        // Backward playback runs down to the clip's start, through whole cycles from end to start,
        // then from the end down to b.
        add(a, 0);
        for (long long i = 0; i < full; ++i) add(len, 0);
        add(len, b);
      }
    }
  } else {
    add(clip->LocalTime(p.prevTime, wrap), clip->LocalTime(p.time, wrap));
  }
  return d;
}

// Takes motion from layer 0 alone; root curves on higher layers move nothing. During a blend, both
// states' deltas are mixed with the same fraction ComposePose uses.
void AnimationPlayer::ApplyRootMotion() {
  if (layers_.empty()) return;
  const LayerRun& L = layers_[0];
  RootDelta d = RootMotionOf(0, L.current);
  if (L.blending && L.next.state >= 0) {
    RootDelta n = RootMotionOf(0, L.next);
    float t = L.blendDuration > 0 ? Clamp01(L.blendElapsed / L.blendDuration) : 1.0f;
    d.position = Vec3::Lerp(d.position, n.position, t);
    d.rotation = Quat::Slerp(d.rotation, n.rotation, t);
  }
  Transform* tr = transform();
  // The delta is relative to the orientation before this step, so that rotation is kept for both
  // the move and the turn.
  const Quat lr = tr->localRotation();
  tr->SetLocalPosition(tr->localPosition() + lr * d.position);
  tr->SetLocalRotation((lr * d.rotation).Normalized());
}

}  // namespace engine
