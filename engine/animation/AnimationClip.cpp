/*
 * Samples keyed curves and works out which events a playback step passes. Adding keys and events
 * keeps both lists sorted by time, and the binary search in Evaluate depends on that order.
 * LocalTime folds growing playback time into the clip to give the time to sample at, while
 * CollectEvents works on the unfolded time so that it can see each cycle crossed. Both take the
 * cycle length from duration(), which is never zero, so their divisions are defined.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Only these two settings are registered here; curves, events and the explicit length come in
// through AddCurve, AddEvent and SetLength.
SMK_REGISTER(AnimationClip, "Engine.AnimationClip") {
  SMK_FIELD(frameRate);
  SMK_FIELD(wrapMode);
}

int ComponentCount(CurveProperty p) {
  switch (p) {
    case CurveProperty::LocalRotation: return 4;
    case CurveProperty::Active: return 1;
    default: return 3;
  }
}

namespace {
Vec4 Add(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 Sub(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vec4 Mul(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
Vec4 LerpV(Vec4 a, Vec4 b, float t) { return Add(a, Mul(Sub(b, a), t)); }
Quat ToQuat(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
Vec4 FromQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }
float Dot4(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
}  // namespace

// ------------------------------------------------------------------------ curves

ClipCurve::ClipCurve(std::string path, CurveProperty property, CurveInterpolation interpolation)
    : path_(std::move(path)), property_(property), interpolation_(interpolation) {}

ClipCurve& ClipCurve::AddKey(float time, Vec4 value) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                             [](const ClipKey& k, float t) { return k.time < t; });
  // lower_bound finds the first key not earlier than time: an equal one is overwritten, otherwise
  // the new key goes in front of it. Key times therefore stay unique.
  if (it != keys_.end() && it->time == time)
    it->value = value;
  else
    keys_.insert(it, ClipKey{time, value});
  // The whole list is checked again, because a key put in the middle can also change the sign its
  // later neighbours need.
  if (property_ == CurveProperty::LocalRotation) AlignRotationHemispheres();
  return *this;
}

void ClipCurve::AlignRotationHemispheres() {
  // q and -q are the same rotation; keeping neighbours in one hemisphere makes the
  // component-wise (smooth) interpolation take the short way round.
  for (size_t i = 1; i < keys_.size(); ++i)
    if (Dot4(keys_[i - 1].value, keys_[i].value) < 0) keys_[i].value = Mul(keys_[i].value, -1);
}

Vec4 ClipCurve::Evaluate(float t) const {
  if (keys_.empty()) return {};
  if (keys_.size() == 1 || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Here t lies strictly between the first and last key, so there is a key on each side. A key
  // exactly at t becomes the left one, with u = 0.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
  size_t i1 = static_cast<size_t>(it - keys_.begin());
  size_t i0 = i1 - 1;
  const ClipKey& a = keys_[i0];
  const ClipKey& b = keys_[i1];
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;

  if (interpolation_ == CurveInterpolation::Step || property_ == CurveProperty::Active) return a.value;
  if (interpolation_ == CurveInterpolation::Linear) {
    if (property_ == CurveProperty::LocalRotation) return FromQuat(Quat::SlerpUnclamped(ToQuat(a.value), ToQuat(b.value), u));
    return LerpV(a.value, b.value, u);
  }
  // Smooth: cubic Hermite with tangents from the neighbouring keys, flat at both ends.
  auto tangent = [&](size_t i) -> Vec4 {
    if (i == 0 || i + 1 >= keys_.size()) return {};
    // The slope runs from the previous key to the next: keys at 0, 1 and 3 s with values 0, 2 and
    // 6 give the middle one 6 / 3 = 2 per second.
    float dt = keys_[i + 1].time - keys_[i - 1].time;
    return dt > 0 ? Mul(Sub(keys_[i + 1].value, keys_[i - 1].value), 1.0f / dt) : Vec4{};
  };
  // Slopes are per second but u runs from 0 to 1, so they are scaled by the span. In that example,
  // halfway between the first two keys gives 0.5 * 2 - 0.125 * 2 = 0.75, where a straight line
  // gives 1.
  Vec4 m0 = Mul(tangent(i0), span), m1 = Mul(tangent(i1), span);
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  Vec4 v = Add(Add(Mul(a.value, h00), Mul(m0, h10)), Add(Mul(b.value, h01), Mul(m1, h11)));
  // Blending the four components separately does not keep unit length, which a rotation needs.
  if (property_ == CurveProperty::LocalRotation) v = FromQuat(ToQuat(v).Normalized());
  return v;
}

// ------------------------------------------------------------------------ events

Arg AnimationEvent::ArgumentFor(ArgKind kind) const {
  switch (kind) {
    case ArgKind::None: return {};
    case ArgKind::Bool: return intParameter != 0;
    case ArgKind::Int: return intParameter;
    case ArgKind::Float: return floatParameter;
    case ArgKind::String: return stringParameter;
    case ArgKind::Object: return objectParameter.get();
  }
  return {};
}

// ------------------------------------------------------------------------ clip

float AnimationClip::length() const {
  // An explicit length wins even when keys or events lie beyond it; LocalTime then never reaches
  // those keys.
  if (explicitLength_ > 0) return explicitLength_;
  float l = 0;
  for (auto& c : curves_) l = std::max(l, c.lastKeyTime());
  for (auto& e : events_) l = std::max(l, e.time);
  return l;
}

void AnimationClip::SetLength(float seconds) {
  // Zero or less removes the explicit length, and length() goes back to the last key or event.
  explicitLength_ = seconds > 0 ? seconds : 0;
  ++version_;
}

float AnimationClip::duration() const {
  float l = length();
  return l >= kMinLength ? l : kMinDuration;
}

ClipCurve& AnimationClip::AddCurve(const std::string& path, CurveProperty property, CurveInterpolation interpolation) {
  for (auto& c : curves_)
    if (c.path() == path && c.property() == property) return c;
  curves_.emplace_back(path, property, interpolation);
  ++version_;
  return curves_.back();
}

void AnimationClip::AddEvent(AnimationEvent e) {
  // upper_bound places the event after those with an equal time, which keeps the order of adding.
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(it, std::move(e));
  ++version_;
}

float AnimationClip::LocalTime(double t, ClipWrapMode mode) const {
  double len = length();
  double d = duration();
  double m;
  switch (mode) {
    case ClipWrapMode::Loop:
      // For a 2 s loop, 5 gives 1. fmod keeps the sign of t, so -0.5 stays negative until d is
      // added, giving 1.5.
      m = std::fmod(t, d);
      if (m < 0) m += d;
      break;
    case ClipWrapMode::PingPong: {
      double c = 2 * d;
      m = std::fmod(t, c);
      if (m < 0) m += c;
      // The second half of the cycle runs backward: with d = 2, time 3 is sampled at 4 - 3 = 1.
      if (m > d) m = c - m;
      break;
    }
    default:
      m = t;
      break;
  }
  // For a clip shorter than kMinLength the cycle outlasts the content, and this clamp holds the
  // pose at its end.
  return static_cast<float>(std::clamp(m, 0.0, len));
}

void AnimationClip::CollectEvents(double from, double to, bool includeFrom, ClipWrapMode mode,
                                  std::vector<const AnimationEvent*>& out) const {
  if (events_.empty()) return;
  if (from == to && !includeFrom) return;
  const bool forward = to >= from;
  const double d = duration();

  struct Hit {
    double at;
    long long cycle;
    size_t index;
  };
  std::vector<Hit> hits;

  // Whether an occurrence at `o` lies in the stretch being passed. An occurrence exactly at
  // `from` counts only when asked (`includeFrom`), and then not if it belongs to the cycle
  // that playback is leaving (the end of the previous loop when playing forward).
  auto inside = [&](double o, bool atCycleEnd, bool atCycleStart) {
    if (forward) {
      if (o > to) return false;
      if (o > from) return true;
      // On a 2 s loop entered at 0, an event at 2 also falls on 0 as the end of cycle -1 and is
      // refused here, while an event at 0 is taken.
      return o == from && includeFrom && !atCycleEnd;
    }
    if (o < to) return false;
    if (o < from) return true;
    return o == from && includeFrom && !atCycleStart;
  };

  if (mode == ClipWrapMode::Once) {
    // No cycles: the stretch is clamped to the clip, so time beyond the end passes nothing.
    double len = length();
    double a = std::clamp(from, 0.0, len), b = std::clamp(to, 0.0, len);
    for (size_t i = 0; i < events_.size(); ++i) {
      // An event later than an explicit length is moved to the end of the clip, so it still fires.
      double o = std::clamp(static_cast<double>(events_[i].time), 0.0, len);
      bool in = (includeFrom && o == a) || (forward ? (o > a && o <= b) : (o < a && o >= b));
      if (in) hits.push_back({o, 0, i});
    }
  } else {
    const double cycle = mode == ClipWrapMode::PingPong ? 2 * d : d;
    // Each event's positions within one cycle (ping-pong passes most of them twice).
    struct Pos {
      double p;
      size_t index;
    };
    std::vector<Pos> positions;
    for (size_t i = 0; i < events_.size(); ++i) {
      double e = std::clamp(static_cast<double>(events_[i].time), 0.0, d);
      positions.push_back({e, i});
      // With d = 2, an event at 0.5 is passed at 0.5 and again at 3.5; one at 0 or 2 sits on a
      // turning point and is passed once per cycle.
      if (mode == ClipWrapMode::PingPong && e > 0 && e < d) positions.push_back({cycle - e, i});
    }
    double lo = std::min(from, to), hi = std::max(from, to);
    // One cycle earlier is included for events at a cycle's end. Going back from 4.5 to 4 on a 2 s
    // loop, an event at 2 occurs at 4 as part of cycle 1, though 4 / 2 is 2.
    long long kLo = static_cast<long long>(std::floor(lo / cycle)) - 1;
    long long kHi = static_cast<long long>(std::floor(hi / cycle));
    // Keeps the cycles nearest the new time: playing forward with kHi = 100, kLo becomes 83.
    // Playing backward, the low end is kept instead.
    if (kHi - kLo > kMaxCyclesPerStep + 1) {
      if (forward)
        kLo = kHi - kMaxCyclesPerStep - 1;
      else
        kHi = kLo + kMaxCyclesPerStep + 1;
    }
    for (long long k = kLo; k <= kHi; ++k)
      for (auto& pos : positions) {
        double o = pos.p + static_cast<double>(k) * cycle;
        if (inside(o, pos.p >= cycle, pos.p <= 0)) hits.push_back({o, k, pos.index});
      }
  }

  // At equal times the end of one cycle comes before the start of the next, then list order
  // decides. Reversing the result afterwards turns these ties round for backward playback too.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    if (x.at != y.at) return x.at < y.at;
    if (x.cycle != y.cycle) return x.cycle < y.cycle;
    return x.index < y.index;
  });
  if (!forward) std::reverse(hits.begin(), hits.end());
  // The pointers lead into events_, so they must be used before another AddEvent, which can move
  // the elements.
  for (auto& h : hits) out.push_back(&events_[h.index]);
}

}  // namespace engine
