#pragma once
// Animation clips: keyed curves on child paths plus events, sampled by the animation player.
//
// A curve animates one property of one transform below the animated object, named by a
// path of object names relative to it ("Hips/Spine/Head"; "" is the animated object itself):
// local position, local rotation (as a quaternion, or as Euler degrees), local scale, or the
// object's own active flag. Keys hold up to four floats; unused components are zero.
//
// Time: a clip is `length()` seconds long (the explicit length, or else its last key or
// event). Playback time is "unwrapped": it keeps growing across loops, and the wrap mode maps
// it back into the clip:
//   Once      clamps to [0, length]: the last pose holds once the end is reached
//   Loop      repeats from 0
//   PingPong  plays forward, then backward, then forward again ...
// A clip shorter than kMinDuration still takes kMinDuration per cycle (its single pose holds),
// so normalised time and looping stay defined for one-key clips.
//
// Events call a method by name on the behaviours of the animated object (see
// AnimationPlayer.h). CollectEvents reports every event passed when playback moves from one
// unwrapped time to another, once per pass, in playback order, including the ones between
// the old time and the end of a loop and between its start and the new time. A looping clip's
// event at exactly `length` fires at the end of each cycle and not when playback starts at 0.
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

enum class ClipWrapMode : uint8_t { Once, Loop, PingPong };
SMK_ENUM(ClipWrapMode, "Engine.ClipWrapMode", Once, Loop, PingPong)

enum class CurveProperty : uint8_t { LocalPosition, LocalRotation, LocalEulerAngles, LocalScale, Active };
SMK_ENUM(CurveProperty, "Engine.CurveProperty", LocalPosition, LocalRotation, LocalEulerAngles, LocalScale, Active)

// Linear: straight lines between keys (rotations: spherical interpolation).
// Step: each key's value holds until the next key.
// Smooth: cubic curves through the keys, flat at the first and last key.
// Active-flag curves always step (a flag has no in-between).
enum class CurveInterpolation : uint8_t { Linear, Step, Smooth };
SMK_ENUM(CurveInterpolation, "Engine.CurveInterpolation", Linear, Step, Smooth)

// Number of floats a property's keys use (3 for vectors and Euler angles, 4 for quaternions,
// 1 for the active flag).
int ComponentCount(CurveProperty p);

struct ClipKey {
  float time = 0;
  Vec4 value;
};

class ClipCurve {
 public:
  ClipCurve() = default;
  ClipCurve(std::string path, CurveProperty property, CurveInterpolation interpolation = CurveInterpolation::Linear);

  const std::string& path() const { return path_; }
  CurveProperty property() const { return property_; }
  CurveInterpolation interpolation() const { return interpolation_; }
  const std::vector<ClipKey>& keys() const { return keys_; }

  // Inserts a key in time order (a key at an existing time replaces it). Rotation keys are
  // flipped into the hemisphere of their neighbour so interpolation takes the short way.
  ClipCurve& AddKey(float time, Vec4 value);
  ClipCurve& AddKey(float time, Vec3 v) { return AddKey(time, Vec4{v.x, v.y, v.z, 0}); }
  ClipCurve& AddKey(float time, Quat q) { return AddKey(time, Vec4{q.x, q.y, q.z, q.w}); }
  ClipCurve& AddKey(float time, bool active) { return AddKey(time, Vec4{active ? 1.0f : 0.0f, 0, 0, 0}); }

  // The curve's value at clip-local time t (before the first key: the first key's value;
  // after the last: the last one's). An empty curve gives zero.
  Vec4 Evaluate(float t) const;
  float lastKeyTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  void AlignRotationHemispheres();
  std::string path_;
  CurveProperty property_ = CurveProperty::LocalPosition;
  CurveInterpolation interpolation_ = CurveInterpolation::Linear;
  std::vector<ClipKey> keys_;
};

// An event: at `time`, call `functionName` on the animated object's behaviours. The called
// method's own parameter kind decides what it receives: nothing, the int (also as a bool,
// non-zero being true), the float, the string or the object.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
  Ref<Object> objectParameter;

  // The argument to pass to a method taking `kind`.
  Arg ArgumentFor(ArgKind kind) const;
};

class AnimationClip : public Asset {
  SMK_CLASS(AnimationClip, Asset)
 public:
  static constexpr float kMinDuration = 1.0f;  // cycle length of clips shorter than kMinLength
  static constexpr float kMinLength = 1e-4f;
  // A single frame step never fires the events of more than this many whole cycles (a huge
  // step on a very short looping clip would otherwise call them thousands of times); the
  // cycles fired are the last ones before the new time.
  static constexpr int kMaxCyclesPerStep = 16;

  AnimationClip() = default;

  // Frames per second the keys were authored at; the file format may give times in frames.
  float frameRate = 60;
  ClipWrapMode wrapMode = ClipWrapMode::Once;

  // Length in seconds: the explicit length when set (> 0), else the last key or event time.
  float length() const;
  void SetLength(float seconds);
  // Seconds one cycle takes (length, or kMinDuration for clips of no length).
  float duration() const;
  bool isLooping() const { return wrapMode != ClipWrapMode::Once; }

  // Curves ---------------------------------------------------------------------------
  // Adds a curve, or returns the existing one for the same path and property (rotations
  // given as quaternions and as Euler angles are different curves of the same property;
  // if a clip has both, the later one wins). The reference stays valid until the next
  // AddCurve; keys added through it are seen by players at once.
  ClipCurve& AddCurve(const std::string& path, CurveProperty property,
                           CurveInterpolation interpolation = CurveInterpolation::Linear);
  const std::vector<ClipCurve>& curves() const { return curves_; }

  // Events, kept in time order (events at the same time stay in the order added).
  void AddEvent(AnimationEvent e);
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Clip-local time in [0, length] for an unwrapped playback time under `mode`.
  float LocalTime(double unwrapped, ClipWrapMode mode) const;

  // Appends to `out` the events passed when playback moves from `from` to `to` (unwrapped
  // seconds, either direction), in playback order. `includeFrom` also takes events exactly
  // at `from` (the first evaluation after a state was entered).
  void CollectEvents(double from, double to, bool includeFrom, ClipWrapMode mode,
                     std::vector<const AnimationEvent*>& out) const;

  // Bumps on every edit, so players holding bindings to the clip know to rebuild them.
  uint32_t version() const { return version_; }

 private:
  std::vector<ClipCurve> curves_;
  std::vector<AnimationEvent> events_;
  float explicitLength_ = 0;
  uint32_t version_ = 1;
};

}  // namespace engine
