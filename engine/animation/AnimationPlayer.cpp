// AnimationPlayer: registration, the frame system, binding curves to transforms, evaluation
// and the recorder. The state machine and parameters are in AnimationPlayerStates.cpp, sampling,
// the pose and root motion in AnimationPlayerSampling.cpp, events in AnimationPlayerEvents.cpp,
// look-at and IK passes in AnimationPlayerIK.cpp.
#include "engine/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationPlayerInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

using namespace animation_detail;

SMK_REGISTER(AnimationPlayer, "Engine.AnimationPlayer") {
  SMK_FIELD(controller);
  SMK_FIELD(avatar);
  SMK_FIELD(applyRootMotion);
  SMK_FIELD(updateMode);
  SMK_FIELD(headBone);
  SMK_FIELD(headForward);
  // SetTrigger, ResetTrigger and Play are overloaded, so the casts pick the version taking a
  // string.
  r.Method("SetTrigger", static_cast<void (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::SetTrigger));
  r.Method("ResetTrigger", static_cast<void (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::ResetTrigger));
  r.Method("Play", static_cast<void (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::Play));
  r.Method("Rebind", &AnimationPlayer::Rebind);
  r.Method("StartPlayback", &AnimationPlayer::StartPlayback);
  r.Method("StopPlayback", &AnimationPlayer::StopPlayback);
}

// ------------------------------------------------------------------------ frame system

// Enabled players in the order they were enabled; the animation phase evaluates them.
struct AnimationSystem {
  // Holds raw pointers and owns none of them. Each player must take itself out before it dies,
  // which the destructor does. Being a local static, the list is created on first use.
  static std::vector<AnimationPlayer*>& Players() {
    static std::vector<AnimationPlayer*> players;
    return players;
  }
  // The static's initializer runs once per process, so Run is hooked into the animation phase a
  // single time however many players are enabled. The reset hook empties the list but leaves the
  // system registered.
  static void EnsureRegistered() {
    static const bool once = [] {
      World::Get().AddSystem(Phase::Animation, &AnimationSystem::Run);
      World::Get().AddResetHook([] { Players().clear(); });
      return true;
    }();
    (void)once;
  }
  // Adding a player twice has no effect, so it is evaluated once per frame and keeps its place.
  static void Add(AnimationPlayer* p) {
    EnsureRegistered();
    auto& list = Players();
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
  }
  // An absent player is ignored, which matters because the destructor may follow an OnDisabled
  // that already removed it.
  static void Remove(AnimationPlayer* p) {
    auto& list = Players();
    auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end()) list.erase(it);
  }
  static void Run() {
    // Players may switch each other off or destroy each other from events and IK passes.
    static Scratch<Ref<AnimationPlayer>> scratch;
    ScratchLease<Ref<AnimationPlayer>> lease(scratch);
    std::vector<Ref<AnimationPlayer>>& snapshot = *lease;
    // The loop walks this copy, so Add and Remove can change the real list during evaluation. A
    // player enabled during the pass waits for the next one.
    snapshot.assign(Players().begin(), Players().end());
    const float scaled = Time::deltaTime;
    // Unscaled time is capped so that a long stall does not skip animation ahead: a 2 second hitch
    // with a maximum of 0.1 advances 0.1.
    const float unscaled = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    for (auto& ref : snapshot) {
      AnimationPlayer* p = ref.get();
      // Looks again at each player just before its turn, because an earlier one may have destroyed
      // or disabled it since the copy was made.
      if (!p || !p->isActiveAndEnabled()) continue;
      p->Evaluate(p->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled, true);
    }
  }
};

AnimationPlayer::~AnimationPlayer() { AnimationSystem::Remove(this); }
void AnimationPlayer::OnEnabled() { AnimationSystem::Add(this); }
void AnimationPlayer::OnDisabled() { AnimationSystem::Remove(this); }

// Accepts either the short state name or the full path, by comparing hashes and not text.
bool AnimatorStateInfo::IsName(std::string_view n) const {
  int h = StringToHash(n);
  return h == shortNameHash || h == fullPathHash;
}
bool AnimatorStateInfo::IsTag(std::string_view t) const { return StringToHash(t) == tagHash; }

std::string AnimationPlayer::Who() const { return "AnimationPlayer on '" + name() + "'"; }

// The key, not the message, decides what counts as a repeat. ResetRuntime does not clear the set,
// so a rebind does not bring old warnings back.
void AnimationPlayer::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) Log::Warning(message, this);
}

// ------------------------------------------------------------------------ binding

const AnimatorController* AnimationPlayer::ActiveController() const { return controller.get(); }

// The version is compared too, so a controller whose version has moved on counts as unbound, and
// EnsureController then starts the runtime over.
bool AnimationPlayer::IsBoundTo(const AnimatorController* c) const {
  return c && bound_.get() == c && boundVersion_ == c->version();
}

// Throws away the running state and starts the given controller from its defaults; null just
// clears. It leaves bindings_ alone on purpose of order: BuildBindings still needs the rest values
// in there.
void AnimationPlayer::ResetRuntime(AnimatorController* c) {
  bound_ = c;
  boundVersion_ = c ? c->version() : 0;
  params_.clear();
  layers_.clear();
  recorded_.clear();
  inPlayback_ = false;
  recording_ = false;
  bindingsBuilt_ = false;
  pending_.clear();
  if (!c) return;
  // Filled in the controller's order, so an index into its parameters is also valid for params_.
  for (auto& p : c->parameters()) {
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.type == ParameterType::Trigger ? false : p.defaultBool;
    params_.push_back(v);
  }
  const auto& ls = c->layers();
  for (size_t li = 0; li < ls.size(); ++li) {
    LayerRun run;
    // The first layer starts at full weight regardless of its stored default.
    run.weight = li == 0 ? 1.0f : ls[li].defaultWeight;
    int d = ls[li].defaultState;
    if (d >= 0 && d < static_cast<int>(ls[li].states.size())) {
      run.current.state = d;
      run.current.justEntered = true;
    } else {
      WarnOnce("default:" + ls[li].name, Who() + ": layer '" + ls[li].name + "' of controller '" + c->name() +
                                             "' has no valid default state; it stays unposed");
    }
    // Pushed even without a valid default state, so that layers_ keeps the same indices as the
    // controller's layers.
    layers_.push_back(run);
  }
}

// True means a controller is bound and has at least one layer. Calling it each frame is cheap,
// since the reset runs only when the controller or its version differs.
bool AnimationPlayer::EnsureController() {
  AnimatorController* c = controller.get();
  if (!c) {
    // The test avoids a reset on each frame for a player that simply has no controller.
    if (bound_.IsSet() || !layers_.empty()) ResetRuntime(nullptr);
    return false;
  }
  if (!IsBoundTo(c)) ResetRuntime(c);
  return !layers_.empty();
}

// Reads bound_ without a null check, so EnsureController must have returned true first. Bindings
// are stale when the layer or state counts differ, a state has another clip, or a clip's version
// changed.
bool AnimationPlayer::BindingsCurrent() const {
  if (!bindingsBuilt_) return false;
  const auto& ls = bound_->layers();
  if (stateCurves_.size() != ls.size()) return false;
  for (size_t li = 0; li < ls.size(); ++li) {
    if (stateCurves_[li].size() != ls[li].states.size()) return false;
    for (size_t si = 0; si < ls[li].states.size(); ++si) {
      const StateCurves& sc = stateCurves_[li][si];
      AnimationClip* clip = ls[li].states[si].clip.get();
      if (sc.clip.get() != clip || (clip && sc.clipVersion != clip->version())) return false;
    }
  }
  return true;
}

// Works out which transform each curve drives. Curves from all layers and states that share a path
// and kind share one binding, so they blend into one pose slot. The old bindings are kept until
// the end to carry over their rest values.
void AnimationPlayer::BuildBindings() {
  std::vector<Binding> old = std::move(bindings_);
  bindings_.clear();
  stateCurves_.clear();
  hasRootCurves_ = false;

  auto current = [](Transform* t, BindKind k) -> Vec4 {
    switch (k) {
      case BindKind::Position: return V4(t->localPosition());
      case BindKind::Rotation: return V4(t->localRotation());
      case BindKind::Scale: return V4(t->localScale());
      case BindKind::Active: return {t->sceneObject()->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
    }
    return {};
  };
  auto bindingFor = [&](const std::string& path, BindKind k, const AnimationClip& clip) -> int {
    for (size_t i = 0; i < bindings_.size(); ++i)
      if (bindings_[i].kind == k && bindings_[i].path == path) return static_cast<int>(i);
    // An empty path means the player's own transform; other paths are searched from there.
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t) {
      WarnOnce("path:" + path, Who() + ": clip '" + clip.name() + "' animates '" + path +
                                   "', which is not below this object; that curve is skipped");
      // -1 marks a curve without a target. The rest of the clip still plays.
      return -1;
    }
    Binding b;
    b.target = t;
    b.path = path;
    b.kind = k;
    b.rest = current(t, k);
    // A transform bound before keeps the rest value captured then, not the animated one.
    for (auto& o : old)
      if (o.kind == k && o.target.get() == t) {
        // Matched by transform and kind, not by path. If a door rests at x 0 and an old clip has
        // moved it to 3, the new binding still records 0.
        b.rest = o.rest;
        break;
      }
    // Only position and rotation on the player's own object count as root; its scale and active
    // state do not.
    b.root = path.empty() && (k == BindKind::Position || k == BindKind::Rotation);
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size() - 1);
  };

  const auto& ls = bound_->layers();
  stateCurves_.resize(ls.size());
  for (size_t li = 0; li < ls.size(); ++li) {
    for (auto& s : ls[li].states) {
      StateCurves sc;
      sc.clip = s.clip;
      if (AnimationClip* clip = s.clip.get()) {
        sc.clipVersion = clip->version();
        const auto& curves = clip->curves();
        for (size_t ci = 0; ci < curves.size(); ++ci) {
          const ClipCurve& c = curves[ci];
          BindKind k = BindKind::Position;
          switch (c.property()) {
            case CurveProperty::LocalPosition: k = BindKind::Position; break;
            case CurveProperty::LocalRotation:
            // Quaternion and Euler curves share the Rotation kind, so both drive the same binding.
            case CurveProperty::LocalEulerAngles: k = BindKind::Rotation; break;
            case CurveProperty::LocalScale: k = BindKind::Scale; break;
            case CurveProperty::Active: k = BindKind::Active; break;
          }
          // Gets one entry per curve, -1 included, so that entry ci always belongs to curve ci of
          // the clip.
          sc.binding.push_back(bindingFor(c.path(), k, *clip));
          // Only the first layer supplies root curves. The stored numbers index the clip's curves,
          // not bindings_.
          if (c.path().empty() && li == 0) {
            if (k == BindKind::Position) sc.rootPosition = static_cast<int>(ci), hasRootCurves_ = true;
            if (k == BindKind::Rotation) sc.rootRotation = static_cast<int>(ci), hasRootCurves_ = true;
          }
        }
      }
      stateCurves_[li].push_back(std::move(sc));
    }
  }
  // The pose and sample buffers run parallel to bindings_ and must be resized whenever it is
  // rebuilt.
  size_t n = bindings_.size();
  pose_.assign(n, {});
  sampleA_.assign(n, {});
  sampleB_.assign(n, {});
  hasA_.assign(n, 0);
  hasB_.assign(n, 0);
  bindingsBuilt_ = true;
}

// Puts bound transforms back to their rest values, then restarts the controller, parameters
// included.
void AnimationPlayer::Rebind() {
  Ref<AnimationPlayer> self(this);
  // Moved into a local because SetActive can run other code that touches bindings_ while this loop
  // is running.
  auto bindings = std::move(bindings_);
  bindings_.clear();
  for (auto& b : bindings) {
    Transform* t = b.target.get();
    if (!t) continue;
    switch (b.kind) {
      case BindKind::Position: t->SetLocalPosition(V3(b.rest)); break;
      case BindKind::Rotation: t->SetLocalRotation(Q(b.rest)); break;
      case BindKind::Scale: t->SetLocalScale(V3(b.rest)); break;
      case BindKind::Active:
        t->sceneObject()->SetActive(b.rest.x > 0.5f);
        // Switching an object on or off may destroy this player, and then no member may be
        // touched.
        if (!self) return;
        break;
    }
  }
  // With bindings_ now empty, the next BuildBindings finds no old rest values and captures new
  // ones from the transforms.
  stateCurves_.clear();
  bindingsBuilt_ = false;
  headCache_.reset();
  ikWrote_ = false;
  ResetRuntime(controller.get());
}

// ------------------------------------------------------------------------ evaluation

void AnimationPlayer::Update(float deltaTime) { Evaluate(deltaTime, true); }

// One full step: bind, advance or replay the layers, write the pose, then root motion, IK,
// recording and events. The steps that can run outside code are followed by checks before more
// members are used.
void AnimationPlayer::Evaluate(float dt, bool ikAllowed) {
  if (!EnsureController()) return;
  if (!BindingsCurrent()) BuildBindings();
  RestoreIKBase();
  Ref<AnimationPlayer> self(this);

  if (inPlayback_) {
    pending_.clear();
    const RecordedFrame* frame = nullptr;
    // Picks the last frame not later than the playback time: with frames at 0.1, 0.2 and 0.3, a
    // time of 0.25 shows 0.2. The early break relies on the frames being in time order.
    for (auto& f : recorded_) {
      if (f.time > playbackTime_ + 1e-6) break;
      frame = &f;
    }
    if (!frame && !recorded_.empty()) frame = &recorded_.front();
    // A recorded frame is used only when its layer count matches; otherwise, or with nothing
    // recorded, the live layers are posed.
    ComposePose(frame && frame->layers.size() == layers_.size() ? frame->layers : layers_);
  } else {
    for (size_t li = 0; li < layers_.size(); ++li) AdvanceLayer(static_cast<int>(li), dt);
    ComposePose(layers_);
  }
  if (!WritePose()) return;  // the pose switched off or destroyed this player's object
  if (!IsBoundTo(controller.get())) return;  // lifecycle steps run by the pose changed the controller
  // Skipped in playback, so scrubbing through a recording does not move the object.
  if (!inPlayback_ && applyRootMotion && hasRootCurves_) ApplyRootMotion();
  if (ikAllowed && isActiveAndEnabled() && !RunIKPasses()) return;
  // Checked after IK, which can destroy the player or start playback. Playback neither records nor
  // fires events.
  if (!self || inPlayback_) return;
  if (recording_) Record(dt);
  // Comes last because handlers may change or destroy the player. The frame recorded above
  // therefore holds the state from before they ran.
  FireEvents();
}

// ------------------------------------------------------------------------ recorder

void AnimationPlayer::Record(float dt) {
  // The clock moves first, so with steps of 0.02 the first frame is stamped 0.02 and not 0.
  recorderClock_ += dt;
  recorded_.push_back(RecordedFrame{recorderClock_, layers_});
  // A limit of zero or below means the maximum. Once full, the oldest frames drop out, leaving the
  // most recent stretch.
  size_t limit = recordLimit_ > 0 ? static_cast<size_t>(recordLimit_) : static_cast<size_t>(kMaxRecordedFrames);
  while (recorded_.size() > limit) recorded_.pop_front();
}

void AnimationPlayer::StartRecording(int frameCount) {
  // Binds before recording is switched on, because a reset during the next Evaluate would clear
  // the recording flag again.
  EnsureController();
  inPlayback_ = false;
  recorded_.clear();
  recorderClock_ = 0;
  recordLimit_ = std::min(frameCount, kMaxRecordedFrames);
  recording_ = true;
}

void AnimationPlayer::StopRecording() { recording_ = false; }

float AnimationPlayer::recorderStartTime() const {
  return recorded_.empty() ? 0.0f : static_cast<float>(recorded_.front().time);
}
float AnimationPlayer::recorderStopTime() const {
  return recorded_.empty() ? 0.0f : static_cast<float>(recorded_.back().time);
}

// Ends recording but keeps its frames, and starts at the oldest one still held.
void AnimationPlayer::StartPlayback() {
  recording_ = false;
  if (recorded_.empty()) WarnOnce("playback-empty", Who() + ": playback started with nothing recorded; the pose holds");
  inPlayback_ = true;
  playbackTime_ = recorderStartTime();
}

// Evaluate does not advance the layers in playback, so the live state machine picks up from where
// it stood.
void AnimationPlayer::StopPlayback() { inPlayback_ = false; }

// Keeps the time inside the recording: with frames from 0.5 to 2, asking for 5 gives 2. With
// nothing recorded both bounds are 0.
void AnimationPlayer::SetPlaybackTime(float t) { playbackTime_ = Clamp(t, recorderStartTime(), recorderStopTime()); }

}  // namespace engine
