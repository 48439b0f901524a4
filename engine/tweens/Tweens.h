#pragma once
// Tweens: values that move from where they are to an end value over some seconds.
//
//   Tweens::ScaleZ(arm, 3.0f, 0.2f).SetEase(frontCurve).OnComplete([this] { ... });
//   Tweens::Kill(arm);                       // every tween of that target, without completing
//   TweenHandle pulse = Tweens::Scale(pic, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//
// How they run (the game depends on these):
// - Every tween has a target (the transform for transform tweens, whatever SetTarget names
//   otherwise). Kill(target) ends the target's tweens; when the target is destroyed its tweens
//   end silently (no callbacks). Tweens made with To/Virtual/DelayedCall have no target unless
//   SetTarget gives them one: set one whenever the callbacks touch an object that can go away.
//   A transform tween filed under another target still ends when its own transform goes.
// - Start values are read when the tween starts (its first update after the delay), so options
//   chained right after creation (SetRelative, SetDelay, ...) count, and a value written in the
//   same frame before the first update is the start.
// - Updates run in the tween phase of the frame (after routines, before animation), in creation
//   order. A tween made during a frame starts counting from the next frame, so a 0.5 s tween
//   ends on the first frame at least 0.5 s after it was made. Scaled tweens stand still while the
//   time scale is 0; SetUnscaled(true) tweens (and unscaled delayed calls) run on real time.
// - Completion: the final value is written, OnUpdate then OnComplete run, and the tween ends.
//   Kill(complete = true) does the same at once; Kill() alone ends it where it is, no callbacks.
// - KillAll also ends delayed calls, and runs by itself (without completing) at every scene
//   change, for tweens of objects kept across loads too.
// - Default ease: OutQuad. Loops: count (-1 endless) with Restart, Yoyo (every second loop
//   plays backwards, eased backwards) or Incremental (each loop continues from the last end).
// Main thread only.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/SmallBlocks.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/tweens/AnimationCurve.h"
#include "engine/tweens/Ease.h"

namespace engine {

class Object;
class Transform;

enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };
SMK_ENUM(LoopType, "Engine.LoopType", Restart, Yoyo, Incremental)

// How Euler-angle rotation tweens travel:
//   Fast           each angle takes the short way round (at most 180 degrees)
//   FastBeyond360  the angles move numerically from the current ones to the end ones, so 720
//                  turns twice (with SetRelative: turn by the end value)
//   WorldAxisAdd   rotate by the end value about the world (parent) axes, added to the start
//   LocalAxisAdd   rotate by the end value about the object's own axes, added to the start
enum class RotateMode : int { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };
SMK_ENUM(RotateMode, "Engine.RotateMode", Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd)

// Look-at tweens: None turns freely; X, Y or Z turns about that axis only.
enum class AxisConstraint : int { None = 0, X = 1, Y = 2, Z = 3 };
SMK_ENUM(AxisConstraint, "Engine.AxisConstraint", None, X, Y, Z)

enum class PathType : int { Linear = 0, CatmullRom = 1 };
SMK_ENUM(PathType, "Engine.PathType", Linear, CatmullRom)

namespace detail {
// What a tween animates. Start() captures the start values (relative: the end is start + end);
// Apply() writes the value at eased progress `e` (may leave 0..1) of loop `loop`.
struct TweenDriver {
  virtual ~TweenDriver() = default;
  // Drivers come from kept blocks: a tween like one made before asks the heap for nothing.
  static void* operator new(std::size_t size) { return SmallBlocks::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SmallBlocks::Free(p, size); }
  virtual void Start(bool relative) = 0;
  virtual void Apply(float e, int loop, bool incremental) = 0;
};
}  // namespace detail

// A weak handle to a tween: every call is safe after the tween ended (it then does nothing and
// IsActive() is false). The setters return the handle for chaining.
class TweenHandle {
 public:
  TweenHandle() = default;
  // Not ended: playing, paused or waiting out its delay.
  bool IsActive() const;
  bool IsPlaying() const;
  // Ends the tween; with complete, first writes the end value and runs OnComplete. An endless
  // loop completes at the end of its current loop.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();
  // From the start values it captured, loop 0, delay included; playing.
  void Restart();
  float Duration() const;
  float Elapsed() const;  // within the current loop, delay excluded
  int CompletedLoops() const;
  Object* target() const;
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const TweenHandle&) const = default;

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(Ease ease, float overshoot);
  TweenHandle& SetEase(Ease ease, float amplitude, float period);
  // Eases by the curve: tween progress 0..1 maps to the curve's first..last key time.
  TweenHandle& SetEase(const AnimationCurve& curve);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetRelative(bool relative = true);
  TweenHandle& SetDelay(float seconds);
  // Real time instead of scaled time.
  TweenHandle& SetUnscaled(bool unscaled = true);
  TweenHandle& SetTarget(Object* target);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);

 private:
  friend class Tweens;
  explicit TweenHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

namespace detail {
template <class T>
struct TweenValue;
template <>
struct TweenValue<float> {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Mul(float a, float s) { return a * s; }
};
template <>
struct TweenValue<Vec2> {
  static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
  static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
  static Vec2 Mul(Vec2 a, float s) { return a * s; }
};
template <>
struct TweenValue<Vec3> {
  static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
  static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
  static Vec3 Mul(Vec3 a, float s) { return a * s; }
};
template <>
struct TweenValue<Vec4> {
  static Vec4 Add(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  static Vec4 Sub(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  static Vec4 Mul(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
};
template <>
struct TweenValue<Color> {
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

template <class T, class G, class S>
struct GetSetDriver final : TweenDriver {
  using V = TweenValue<T>;
  G get;
  S set;
  T endGiven, start{}, end{};
  GetSetDriver(G g, S s, T e) : get(std::move(g)), set(std::move(s)), endGiven(e) {}
  void Start(bool relative) override {
    start = static_cast<T>(get());
    end = relative ? V::Add(start, endGiven) : endGiven;
  }
  void Apply(float e, int loop, bool incremental) override {
    T delta = V::Sub(end, start);
    T base = incremental ? V::Add(start, V::Mul(delta, static_cast<float>(loop))) : start;
    set(V::Add(base, V::Mul(delta, e)));
  }
};
}  // namespace detail

class Tweens {
 public:
  // Transform moves ------------------------------------------------------------
  static TweenHandle Move(Transform* t, Vec3 worldEnd, float duration);
  static TweenHandle MoveX(Transform* t, float worldX, float duration);
  static TweenHandle MoveY(Transform* t, float worldY, float duration);
  static TweenHandle MoveZ(Transform* t, float worldZ, float duration);
  static TweenHandle LocalMove(Transform* t, Vec3 localEnd, float duration);
  static TweenHandle LocalMoveX(Transform* t, float localX, float duration);
  static TweenHandle LocalMoveY(Transform* t, float localY, float duration);
  static TweenHandle LocalMoveZ(Transform* t, float localZ, float duration);

  // Rotations ---------------------------------------------------------------------
  // To a quaternion, the short way (relative: end = start * given).
  static TweenHandle Rotate(Transform* t, Quat worldEnd, float duration);
  static TweenHandle LocalRotate(Transform* t, Quat localEnd, float duration);
  // To Euler angles in degrees, travelling as `mode` says.
  static TweenHandle Rotate(Transform* t, Vec3 worldEuler, float duration, RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform* t, Vec3 localEuler, float duration, RotateMode mode = RotateMode::Fast);
  // Turns the forward axis towards a world point (taken when the tween starts), `up` as world up.
  static TweenHandle LookAt(Transform* t, Vec3 worldPoint, float duration, AxisConstraint constraint = AxisConstraint::None,
                            Vec3 up = Vec3::Up());

  // Scales (local) ------------------------------------------------------------------
  static TweenHandle Scale(Transform* t, float uniformEnd, float duration);
  static TweenHandle Scale(Transform* t, Vec3 end, float duration);
  static TweenHandle ScaleX(Transform* t, float x, float duration);
  static TweenHandle ScaleY(Transform* t, float y, float duration);
  static TweenHandle ScaleZ(Transform* t, float z, float duration);

  // Punches: a push by `punch` that springs back to the start and settles there. `vibrato`:
  // oscillations per second; `elasticity` 0..1: how far it swings back past the start
  // (0: not at all, 1: as far as the push). Local position, local Euler angles, local scale.
  // Punches and shakes start with a linear ease: their own envelope shapes them.
  static TweenHandle PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1,
                                   bool snapping = false);
  static TweenHandle PunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static TweenHandle PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // Shakes: random offsets of at most `strength` per axis, `vibrato` changes of direction per
  // second, each new direction turned up to `randomness` degrees away from straight back;
  // `fadeOut` shrinks them to nothing by the end. Always ends exactly at the start value.
  // Local position, local Euler angles, local scale. Uses the engine's seeded random source.
  static TweenHandle ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                                   float randomness = 90, bool snapping = false, bool fadeOut = true);
  static TweenHandle ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                                   bool snapping = false, bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                                   bool fadeOut = true);
  static TweenHandle ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                                bool fadeOut = true);

  // Along waypoints (world positions; local when `local`), starting from the current position,
  // at an even speed. `closed` returns to the start; `orientToPath` turns forward along the path.
  static TweenHandle Path(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                          bool closed = false, bool orientToPath = false, bool local = false);

  // Any value through a getter and a setter: float, Vec2, Vec3, Vec4 or Color (the type of
  // `end`). UI fills, anchors and alpha are made this way; pass the UI object as target.
  template <class T, class G, class S>
  static TweenHandle To(Object* target, G&& get, S&& set, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Vec4> || std::is_same_v<T, Color>,
                  "Tweens::To animates float, Vec2, Vec3, Vec4 or Color (write 1.0f, not 1)");
    using D = detail::GetSetDriver<T, std::decay_t<G>, std::decay_t<S>>;
    return Add(target, std::make_unique<D>(std::forward<G>(get), std::forward<S>(set), end), duration);
  }
  template <class T, class G, class S>
  static TweenHandle To(G&& get, S&& set, T end, float duration) {
    return To<T>(nullptr, std::forward<G>(get), std::forward<S>(set), end, duration);
  }
  // A float from `from` to `to` handed to onUpdate on every update (material values and other
  // things without a getter). No target unless SetTarget.
  static TweenHandle Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
  // Calls fn after `seconds` (real time when unscaled). Kill(complete) calls it at once.
  static TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);

  // Control ---------------------------------------------------------------------------
  // Ends every tween of `target`; returns how many.
  static int Kill(const Object* target, bool complete = false);
  // Ends every tween and delayed call.
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static int ActiveCount();

  // Adds a tween of a custom driver (engine modules with their own value kinds).
  static TweenHandle Add(Object* target, std::unique_ptr<detail::TweenDriver> driver, float duration);
};

}  // namespace engine
