/*
 * Two behaviours turn their serialised fields into running tweens. Play and Restart resolve the
 * target and call Create, which records the target's pose, builds the tween, applies the shared
 * settings and keeps the handle in tween_. The other controls act through that handle. The
 * recorded pose outlives each tween, and Restart depends on it to replay from the same place.
 */
#include "engine/tweens/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

SMK_REGISTER(TweenAnimation, "Engine.TweenAnimation") {
  SMK_FIELD(kind);
  SMK_FIELD(target);
  SMK_FIELD(duration);
  SMK_FIELD(delay);
  SMK_FIELD(ease);
  SMK_FIELD(easeCurve);
  SMK_FIELD(loops);
  SMK_FIELD(loopType);
  SMK_FIELD(endValue);
  SMK_FIELD(endValueFloat);
  SMK_FIELD(relative);
  SMK_FIELD(rotateMode);
  SMK_FIELD(unscaled);
  SMK_FIELD(autoplay);
  SMK_FIELD(vibrato);
  SMK_FIELD(elasticity);
  SMK_FIELD(randomness);
  SMK_FIELD(snapping);
  SMK_FIELD(fadeOut);
  SMK_FIELD(onComplete);
  SMK_METHOD(Play);
  SMK_METHOD(Pause);
  SMK_METHOD(Restart);
  SMK_METHOD(Kill);
  SMK_METHOD(Complete);
}

SMK_REGISTER(PathTween, "Engine.PathTween") {
  SMK_FIELD(target);
  SMK_FIELD(waypoints);
  SMK_FIELD(duration);
  SMK_FIELD(delay);
  SMK_FIELD(pathType);
  SMK_FIELD(closed);
  SMK_FIELD(orientToPath);
  SMK_FIELD(local);
  SMK_FIELD(relative);
  SMK_FIELD(ease);
  SMK_FIELD(loops);
  SMK_FIELD(loopType);
  SMK_FIELD(unscaled);
  SMK_FIELD(autoplay);
  SMK_FIELD(onComplete);
  SMK_METHOD(Play);
  SMK_METHOD(Pause);
  SMK_METHOD(Restart);
  SMK_METHOD(Kill);
}

// ------------------------------------------------------------------ TweenAnimation

Transform* TweenAnimation::Target() const { return target ? target.get() : transform(); }

void TweenAnimation::Create(Transform* t) {
  // Taken once per target, not once per play. A target that moved from x = 0 to 5 and is played
  // again from 5 keeps 0 here, so Restart still returns it to 0. A different target replaces the
  // snapshot.
  if (!hasSnapshot_ || snapshotOf_.get() != t) {
    hasSnapshot_ = true;
    snapshotOf_ = Ref<Transform>(t);
    snapPosition_ = t->localPosition();
    snapRotation_ = t->localRotation();
    snapScale_ = t->localScale();
  }
  TweenHandle h;
  switch (kind) {
    case TweenAnimationKind::Move: h = Tweens::Move(t, endValue, duration); break;
    case TweenAnimationKind::LocalMove: h = Tweens::LocalMove(t, endValue, duration); break;
    case TweenAnimationKind::Rotate: h = Tweens::Rotate(t, endValue, duration, rotateMode); break;
    case TweenAnimationKind::LocalRotate: h = Tweens::LocalRotate(t, endValue, duration, rotateMode); break;
    case TweenAnimationKind::Scale: h = Tweens::Scale(t, endValue, duration); break;
    case TweenAnimationKind::UniformScale: h = Tweens::Scale(t, endValueFloat, duration); break;
    case TweenAnimationKind::PunchPosition:
      h = Tweens::PunchPosition(t, endValue, duration, vibrato, elasticity, snapping);
      break;
    case TweenAnimationKind::PunchRotation: h = Tweens::PunchRotation(t, endValue, duration, vibrato, elasticity); break;
    case TweenAnimationKind::PunchScale: h = Tweens::PunchScale(t, endValue, duration, vibrato, elasticity); break;
    case TweenAnimationKind::ShakePosition:
      // Shakes take the duration before the strength, the reverse of the moves and punches.
      h = Tweens::ShakePosition(t, duration, endValue, vibrato, randomness, snapping, fadeOut);
      break;
    case TweenAnimationKind::ShakeRotation:
      h = Tweens::ShakeRotation(t, duration, endValue, vibrato, randomness, fadeOut);
      break;
    case TweenAnimationKind::ShakeScale: h = Tweens::ShakeScale(t, duration, endValue, vibrato, randomness, fadeOut); break;
    default:
      // Leaves before tween_ is assigned, so the handle held so far stays in place.
      Log::Warning("TweenAnimation: unknown kind " + std::to_string(static_cast<int>(kind)), this);
      return;
  }
  // Depends on the enum order: all punches and shakes are numbered from PunchPosition up. A plain
  // kind added after them would be taken for a shaped one.
  bool shaped = kind >= TweenAnimationKind::PunchPosition;  // punches and shakes keep their own ease
  // OutQuad is the field's default, so on a punch or shake it counts as no choice and the tween's
  // own ease stays. Any other ease overrides it. Custom without keys falls through to the plain
  // SetEase.
  if (ease == Ease::Custom && !easeCurve.empty())
    h.SetEase(easeCurve);
  else if (!shaped || ease != Ease::OutQuad)
    h.SetEase(ease);
  // The callback holds a Ref and checks it, rather than capturing this, so it does nothing if the
  // component can no longer be reached when the tween completes.
  Ref<TweenAnimation> self(this);
  h.SetDelay(delay).SetLoops(loops, loopType).SetRelative(relative).SetUnscaled(unscaled).OnComplete([self] {
    if (TweenAnimation* a = self.get()) a->onComplete.Invoke();
  });
  tween_ = h;
}

void TweenAnimation::Play() {
  // An active tween, paused or running, is reused; a finished or killed one leads to a new tween
  // from the target's present pose.
  if (tween_.IsActive()) {
    tween_.Play();
    return;
  }
  Transform* t = Target();
  if (!t) return;
  Create(t);
}

void TweenAnimation::Restart() {
  tween_.Kill();
  Transform* t = Target();
  if (!t) return;
  // The old tween is killed before the pose is restored, and the pose is restored before Create so
  // that the new tween starts from it. Position, rotation and scale all go back, whichever of them
  // the kind animates.
  if (hasSnapshot_ && snapshotOf_.get() == t) {
    t->SetLocalPosition(snapPosition_);
    t->SetLocalRotation(snapRotation_);
    t->SetLocalScale(snapScale_);
  }
  Create(t);
}

void TweenAnimation::Pause() { tween_.Pause(); }
void TweenAnimation::Kill() { tween_.Kill(); }
void TweenAnimation::Complete() { tween_.Kill(true); }

void TweenAnimation::OnEnabled() {
  // Play would resume a paused tween, so the check also keeps a paused one paused when the
  // component is enabled again.
  if (autoplay && !tween_.IsActive()) Play();
}

// The target may be another object's transform that outlives this component, so the tween is ended
// explicitly.
void TweenAnimation::OnDestroyed() { tween_.Kill(); }

// ------------------------------------------------------------------ PathTween

Transform* PathTween::Target() const { return target ? target.get() : transform(); }

void PathTween::Create(Transform* t) {
  if (!hasSnapshot_ || snapshotOf_.get() != t) {
    hasSnapshot_ = true;
    snapshotOf_ = Ref<Transform>(t);
    // Recorded in the space chosen by local, and Restart writes it back in that space, so local
    // must not change between the two. Scale is left out because a path does not touch it.
    snapPosition_ = local ? t->localPosition() : t->position();
    snapRotation_ = local ? t->localRotation() : t->rotation();
  }
  // Only a warning: the tween is still created, with its delay, loops and onComplete hook.
  if (waypoints.empty()) Log::Warning("PathTween: no waypoints; nothing moves", this);
  Ref<PathTween> self(this);
  tween_ = Tweens::Path(t, waypoints, duration, pathType, closed, orientToPath, local)
               .SetEase(ease)
               .SetDelay(delay)
               .SetLoops(loops, loopType)
               .SetRelative(relative)
               .SetUnscaled(unscaled)
               .OnComplete([self] {
                 if (PathTween* p = self.get()) p->onComplete.Invoke();
               });
}

void PathTween::Play() {
  if (tween_.IsActive()) {
    tween_.Play();
    return;
  }
  if (Transform* t = Target()) Create(t);
}

void PathTween::Restart() {
  tween_.Kill();
  Transform* t = Target();
  if (!t) return;
  // After a change of target there is no matching snapshot, so nothing is restored and Create
  // records the new target where it stands.
  if (hasSnapshot_ && snapshotOf_.get() == t) {
    if (local) {
      t->SetLocalPosition(snapPosition_);
      t->SetLocalRotation(snapRotation_);
    } else {
      t->SetPosition(snapPosition_);
      t->SetRotation(snapRotation_);
    }
  }
  Create(t);
}

void PathTween::Pause() { tween_.Pause(); }
void PathTween::Kill() { tween_.Kill(); }

void PathTween::OnEnabled() {
  if (autoplay && !tween_.IsActive()) Play();
}

void PathTween::OnDestroyed() { tween_.Kill(); }

}  // namespace engine
