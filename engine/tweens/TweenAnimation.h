#pragma once
// A tween set up in a template: a behaviour whose fields say what to animate.
//
// - autoplay: plays each time the component is enabled, unless its tween is still running.
// - Play(): resumes a paused tween, does nothing while one runs, else starts a new one from the
//   target's current values. Restart(): puts the target back to the values it had when this
//   component first played, then plays from there (a spin or a wobble replays the same way).
// - Pause(), Kill() (stops where it is), Complete() (jumps to the end, runs onComplete).
// - target: the transform to animate; none animates the component's own transform.
// - The tween is the target's like any other: Tweens::Kill(target) and scene changes end it.
// Play, Pause, Restart, Kill and Complete are bindable by name (callback lists, animation events).
#include "engine/core/Component.h"
#include "engine/data/CallbackList.h"
#include "engine/tweens/Tweens.h"

namespace engine {

enum class TweenAnimationKind : int {
  Move = 0,           // world position to endValue
  LocalMove = 1,      // local position to endValue
  Rotate = 2,         // world Euler angles to endValue, by rotateMode
  LocalRotate = 3,    // local Euler angles to endValue, by rotateMode
  Scale = 4,          // local scale to endValue
  UniformScale = 5,   // local scale to endValueFloat on every axis
  PunchPosition = 6,  // punch by endValue (vibrato, elasticity)
  PunchRotation = 7,
  PunchScale = 8,
  ShakePosition = 9,  // shake with strength endValue (vibrato, randomness, fadeOut)
  ShakeRotation = 10,
  ShakeScale = 11,
};
SMK_ENUM(TweenAnimationKind, "Engine.TweenAnimationKind", Move, LocalMove, Rotate, LocalRotate, Scale, UniformScale,
         PunchPosition, PunchRotation, PunchScale, ShakePosition, ShakeRotation, ShakeScale)

class TweenAnimation : public Behaviour {
  SMK_CLASS(TweenAnimation, Behaviour)
 public:
  TweenAnimationKind kind = TweenAnimationKind::LocalMove;
  Ref<Transform> target;
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  AnimationCurve easeCurve;  // when ease is Custom
  int loops = 1;             // -1: endless
  LoopType loopType = LoopType::Restart;
  Vec3 endValue;
  float endValueFloat = 1;
  bool relative = false;
  RotateMode rotateMode = RotateMode::Fast;
  bool unscaled = false;
  bool autoplay = true;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  CallbackList onComplete;

  void Play();
  void Pause();
  void Restart();
  void Kill();
  void Complete();
  bool IsPlaying() const { return tween_.IsPlaying(); }
  TweenHandle tween() const { return tween_; }

  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  Transform* Target() const;
  void Create(Transform* t);
  TweenHandle tween_;
  bool hasSnapshot_ = false;
  Ref<Transform> snapshotOf_;
  Vec3 snapPosition_, snapScale_;
  Quat snapRotation_;
};

// Moves its target along waypoints in a template. Same play rules as TweenAnimation.
class PathTween : public Behaviour {
  SMK_CLASS(PathTween, Behaviour)
 public:
  Ref<Transform> target;            // none: own transform
  std::vector<Vec3> waypoints;      // world positions (local ones when `local`)
  float duration = 1;
  float delay = 0;
  PathType pathType = PathType::CatmullRom;
  bool closed = false;
  bool orientToPath = false;
  bool local = false;
  bool relative = false;            // waypoints are offsets from the start position
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoplay = false;
  CallbackList onComplete;

  void Play();
  void Pause();
  void Restart();
  void Kill();
  bool IsPlaying() const { return tween_.IsPlaying(); }
  TweenHandle tween() const { return tween_; }

  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  Transform* Target() const;
  void Create(Transform* t);
  TweenHandle tween_;
  bool hasSnapshot_ = false;
  Ref<Transform> snapshotOf_;
  Vec3 snapPosition_;
  Quat snapRotation_;
};

}  // namespace engine
