#include "engine/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/IKPassReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

SMK_REGISTER(AnimationPlayer, "Engine.AnimationPlayer") {
  SMK_FIELD(controller);
  SMK_FIELD(avatar);
  SMK_FIELD(applyRootMotion);
  SMK_FIELD(updateMode);
  SMK_FIELD(headBone);
  SMK_FIELD(headForward);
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
  static std::vector<AnimationPlayer*>& Players() {
    static std::vector<AnimationPlayer*> players;
    return players;
  }
  static void EnsureRegistered() {
    static const bool once = [] {
      World::Get().AddSystem(Phase::Animation, &AnimationSystem::Run);
      World::Get().AddResetHook([] { Players().clear(); });
      return true;
    }();
    (void)once;
  }
  static void Add(AnimationPlayer* p) {
    EnsureRegistered();
    auto& list = Players();
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
  }
  static void Remove(AnimationPlayer* p) {
    auto& list = Players();
    auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end()) list.erase(it);
  }
  static void Run() {
    // Players may switch each other off or destroy each other from events and IK passes.
    std::vector<Ref<AnimationPlayer>> snapshot(Players().begin(), Players().end());
    const float scaled = Time::deltaTime;
    const float unscaled = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    for (auto& ref : snapshot) {
      AnimationPlayer* p = ref.get();
      if (!p || !p->isActiveAndEnabled()) continue;
      p->Evaluate(p->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled, true);
    }
  }
};

AnimationPlayer::~AnimationPlayer() { AnimationSystem::Remove(this); }
void AnimationPlayer::OnEnabled() { AnimationSystem::Add(this); }
void AnimationPlayer::OnDisabled() { AnimationSystem::Remove(this); }

// ------------------------------------------------------------------------ helpers

namespace {
Vec4 V4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 V4(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 V3(Vec4 v) { return {v.x, v.y, v.z}; }
Quat Q(Vec4 v) { return Quat{v.x, v.y, v.z, v.w}.Normalized(); }
Vec4 LerpV(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
bool KeepTime(float normalizedTime) { return normalizedTime <= AnimationPlayer::kKeepTime * 0.5f; }
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
  int h = StringToHash(n);
  return h == shortNameHash || h == fullPathHash;
}
bool AnimatorStateInfo::IsTag(std::string_view t) const { return StringToHash(t) == tagHash; }

std::string AnimationPlayer::Who() const { return "AnimationPlayer on '" + name() + "'"; }

void AnimationPlayer::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) Log::Warning(message, this);
}

// ------------------------------------------------------------------------ binding

const AnimatorController* AnimationPlayer::ActiveController() const { return controller.get(); }

bool AnimationPlayer::IsBoundTo(const AnimatorController* c) const {
  return c && bound_.get() == c && boundVersion_ == c->version();
}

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
    run.weight = li == 0 ? 1.0f : ls[li].defaultWeight;
    int d = ls[li].defaultState;
    if (d >= 0 && d < static_cast<int>(ls[li].states.size())) {
      run.current.state = d;
      run.current.justEntered = true;
    } else {
      WarnOnce("default:" + ls[li].name, Who() + ": layer '" + ls[li].name + "' of controller '" + c->name() +
                                             "' has no valid default state; it stays unposed");
    }
    layers_.push_back(run);
  }
}

bool AnimationPlayer::EnsureController() {
  AnimatorController* c = controller.get();
  if (!c) {
    if (bound_.IsSet() || !layers_.empty()) ResetRuntime(nullptr);
    return false;
  }
  if (!IsBoundTo(c)) ResetRuntime(c);
  return !layers_.empty();
}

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
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t) {
      WarnOnce("path:" + path, Who() + ": clip '" + clip.name() + "' animates '" + path +
                                   "', which is not below this object; that curve is skipped");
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
        b.rest = o.rest;
        break;
      }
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
            case CurveProperty::LocalEulerAngles: k = BindKind::Rotation; break;
            case CurveProperty::LocalScale: k = BindKind::Scale; break;
            case CurveProperty::Active: k = BindKind::Active; break;
          }
          sc.binding.push_back(bindingFor(c.path(), k, *clip));
          if (c.path().empty() && li == 0) {
            if (k == BindKind::Position) sc.rootPosition = static_cast<int>(ci), hasRootCurves_ = true;
            if (k == BindKind::Rotation) sc.rootRotation = static_cast<int>(ci), hasRootCurves_ = true;
          }
        }
      }
      stateCurves_[li].push_back(std::move(sc));
    }
  }
  size_t n = bindings_.size();
  pose_.assign(n, {});
  sampleA_.assign(n, {});
  sampleB_.assign(n, {});
  hasA_.assign(n, 0);
  hasB_.assign(n, 0);
  bindingsBuilt_ = true;
}

void AnimationPlayer::Rebind() {
  Ref<AnimationPlayer> self(this);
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
        if (!self) return;
        break;
    }
  }
  stateCurves_.clear();
  bindingsBuilt_ = false;
  headCache_.reset();
  ikWrote_ = false;
  ResetRuntime(controller.get());
}

// ------------------------------------------------------------------------ evaluation

void AnimationPlayer::Update(float deltaTime) { Evaluate(deltaTime, true); }

void AnimationPlayer::Evaluate(float dt, bool ikAllowed) {
  if (!EnsureController()) return;
  if (!BindingsCurrent()) BuildBindings();
  RestoreIKBase();
  Ref<AnimationPlayer> self(this);

  if (inPlayback_) {
    pending_.clear();
    const RecordedFrame* frame = nullptr;
    for (auto& f : recorded_) {
      if (f.time > playbackTime_ + 1e-6) break;
      frame = &f;
    }
    if (!frame && !recorded_.empty()) frame = &recorded_.front();
    ComposePose(frame && frame->layers.size() == layers_.size() ? frame->layers : layers_);
  } else {
    for (size_t li = 0; li < layers_.size(); ++li) AdvanceLayer(static_cast<int>(li), dt);
    ComposePose(layers_);
  }
  if (!WritePose()) return;  // the pose switched off or destroyed this player's object
  if (!IsBoundTo(controller.get())) return;  // lifecycle steps run by the pose changed the controller
  if (!inPlayback_ && applyRootMotion && hasRootCurves_) ApplyRootMotion();
  if (ikAllowed && isActiveAndEnabled() && !RunIKPasses()) return;
  if (!self || inPlayback_) return;
  if (recording_) Record(dt);
  FireEvents();
}

void AnimationPlayer::AdvanceLayer(int li, float dt) {
  LayerRun& L = layers_[li];
  const AnimatorLayer& cl = bound_->layers()[li];
  const float pdt = dt * speed;
  Step(cl, L.current, pdt);
  if (L.blending) {
    Step(cl, L.next, pdt);
    L.blendElapsed += std::fabs(pdt);
    if (L.blendElapsed >= L.blendDuration) {
      L.current = L.next;
      L.next = Playback{};
      L.blending = false;
    }
    return;  // no transition interrupts a running blend
  }
  CheckTransitions(li);
}

void AnimationPlayer::Step(const AnimatorLayer& cl, Playback& p, float pdt) {
  if (p.state < 0 || p.state >= static_cast<int>(cl.states.size())) return;
  if (p.justEntered) {
    ConsumeEntry(cl, p);
    return;
  }
  const AnimatorState& s = cl.states[p.state];
  p.prevTime = p.time;
  p.time += static_cast<double>(pdt) * s.speed;
  if (AnimationClip* clip = s.clip.get(); clip && !clip->events().empty()) {
    std::vector<const AnimationEvent*> passed;
    clip->CollectEvents(p.prevTime, p.time, false, s.EffectiveWrap(), passed);
    for (auto* e : passed) pending_.push_back({*e, clip->name()});
  }
}

void AnimationPlayer::ConsumeEntry(const AnimatorLayer& cl, Playback& p) {
  p.justEntered = false;
  p.prevTime = p.time;
  if (p.state < 0 || p.state >= static_cast<int>(cl.states.size())) return;
  const AnimatorState& s = cl.states[p.state];
  if (AnimationClip* clip = s.clip.get(); clip && !clip->events().empty()) {
    std::vector<const AnimationEvent*> passed;
    clip->CollectEvents(p.time, p.time, true, s.EffectiveWrap(), passed);
    for (auto* e : passed) pending_.push_back({*e, clip->name()});
  }
}

bool AnimationPlayer::ExitTimeReached(const AnimatorState& s, const Playback& p, float exitTime) const {
  const double d = s.Duration();
  const double n0 = p.prevTime / d, n1 = p.time / d;
  if (s.EffectiveWrap() == ClipWrapMode::Once) return n1 >= exitTime;  // holds its last pose: stays met
  if (exitTime >= 1) return n0 < exitTime && exitTime <= n1;
  double k1 = std::floor(n1 - exitTime), k0 = std::floor(n0 - exitTime);
  return k1 >= 0 && k1 > k0;
}

bool AnimationPlayer::ConditionHolds(const AnimatorCondition& c) const {
  const auto& ps = bound_->parameters();
  if (c.parameter < 0 || c.parameter >= static_cast<int>(ps.size())) return false;
  const ParamValue& v = params_[c.parameter];
  switch (ps[c.parameter].type) {
    case ParameterType::Trigger:
    case ParameterType::Bool:
      return c.mode == ConditionMode::IfNot ? !v.b : (c.mode == ConditionMode::If && v.b);
    case ParameterType::Float:
      return c.mode == ConditionMode::Greater ? v.f > c.threshold : (c.mode == ConditionMode::Less && v.f < c.threshold);
    case ParameterType::Int: {
      int th = static_cast<int>(std::lround(c.threshold));
      switch (c.mode) {
        case ConditionMode::Greater: return static_cast<float>(v.i) > c.threshold;
        case ConditionMode::Less: return static_cast<float>(v.i) < c.threshold;
        case ConditionMode::Equals: return v.i == th;
        case ConditionMode::NotEqual: return v.i != th;
        default: return false;
      }
    }
  }
  return false;
}

void AnimationPlayer::CheckTransitions(int li) {
  LayerRun& L = layers_[li];
  const AnimatorLayer& cl = bound_->layers()[li];
  if (L.current.state < 0 || L.current.state >= static_cast<int>(cl.states.size())) return;
  const AnimatorState& s = cl.states[L.current.state];
  const int n = static_cast<int>(cl.states.size());

  auto ready = [&](const AnimatorTransition& t) {
    if (t.to < 0 || t.to >= n) return false;
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime && !ExitTimeReached(s, L.current, t.exitTime)) return false;
    for (auto& c : t.conditions)
      if (!ConditionHolds(c)) return false;
    return true;
  };
  const AnimatorTransition* chosen = nullptr;
  for (int idx : cl.anyStateTransitions) {
    const AnimatorTransition& t = cl.transitions[idx];
    if (t.to == L.current.state && !t.canTransitionToSelf) continue;
    if (ready(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen)
    for (int idx : s.transitions)
      if (ready(cl.transitions[idx])) {
        chosen = &cl.transitions[idx];
        break;
      }
  if (!chosen) return;

  // The transition uses up the triggers it asked for.
  const auto& ps = bound_->parameters();
  for (auto& c : chosen->conditions)
    if (ps[c.parameter].type == ParameterType::Trigger) params_[c.parameter].b = false;

  const AnimatorState& dest = cl.states[chosen->to];
  Playback np;
  np.state = chosen->to;
  np.time = np.prevTime = static_cast<double>(chosen->offset) * dest.Duration();
  np.justEntered = true;
  float dur = chosen->fixedDuration ? chosen->duration : chosen->duration * s.Duration();
  if (dur <= 0) {
    L.current = np;
    ConsumeEntry(cl, L.current);
  } else {
    L.next = np;
    ConsumeEntry(cl, L.next);
    L.blending = true;
    L.blendElapsed = 0;
    L.blendDuration = dur;
  }
}

void AnimationPlayer::Sample(int li, const Playback& p, std::vector<Vec4>& values, std::vector<uint8_t>& has) {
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
  for (size_t ci = 0; ci < curves.size() && ci < sc.binding.size(); ++ci) {
    int b = sc.binding[ci];
    if (b < 0) continue;
    Vec4 v = curves[ci].Evaluate(local);
    if (curves[ci].property() == CurveProperty::LocalEulerAngles) v = V4(Quat::Euler(v.x, v.y, v.z));
    values[b] = v;
    has[b] = 1;
  }
}

void AnimationPlayer::ComposePose(const std::vector<LayerRun>& layers) {
  const size_t n = bindings_.size();
  for (size_t i = 0; i < n; ++i) pose_[i] = bindings_[i].rest;
  auto mix = [](BindKind k, Vec4 a, Vec4 b, float t) {
    return k == BindKind::Rotation ? V4(Quat::Slerp(Q(a), Q(b), t)) : LerpV(a, b, t);
  };
  for (size_t li = 0; li < layers.size(); ++li) {
    const LayerRun& L = layers[li];
    const float w = li == 0 ? 1.0f : Clamp01(L.weight);
    if (w <= 0 || L.current.state < 0) continue;
    Sample(static_cast<int>(li), L.current, sampleA_, hasA_);
    const bool blend = L.blending && L.next.state >= 0;
    float t = 0;
    if (blend) {
      Sample(static_cast<int>(li), L.next, sampleB_, hasB_);
      t = L.blendDuration > 0 ? Clamp01(L.blendElapsed / L.blendDuration) : 1.0f;
    }
    for (size_t i = 0; i < n; ++i) {
      const bool a = hasA_[i], b = blend && hasB_[i];
      if (!a && !b) continue;
      const BindKind k = bindings_[i].kind;
      const Vec4 base = pose_[i];
      Vec4 v = a ? sampleA_[i] : base;
      if (blend) v = mix(k, v, b ? sampleB_[i] : base, t);
      pose_[i] = w >= 1 ? v : mix(k, base, v, w);
    }
  }
}

bool AnimationPlayer::WritePose() {
  Ref<AnimationPlayer> self(this);
  for (size_t i = 0; i < bindings_.size() && i < pose_.size(); ++i) {
    const Binding& b = bindings_[i];
    Transform* t = b.target.get();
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
    Quat q0inv = rot(t0).Inverse();
    d.position += d.rotation * (q0inv * (pos(t1) - pos(t0)));
    d.rotation = (d.rotation * (q0inv * rot(t1))).Normalized();
  };
  if (wrap == ClipWrapMode::Loop) {
    const double c = clip->duration();
    const long long ka = static_cast<long long>(std::floor(p.prevTime / c));
    const long long kb = static_cast<long long>(std::floor(p.time / c));
    const float a = clip->LocalTime(p.prevTime, wrap), b = clip->LocalTime(p.time, wrap);
    if (ka == kb) {
      add(a, b);
    } else {
      const bool forward = p.time > p.prevTime;
      long long full = std::min<long long>(std::llabs(kb - ka) - 1, AnimationClip::kMaxCyclesPerStep);
      if (forward) {
        add(a, len);
        for (long long i = 0; i < full; ++i) add(0, len);
        add(0, b);
      } else {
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
  const Quat lr = tr->localRotation();
  tr->SetLocalPosition(tr->localPosition() + lr * d.position);
  tr->SetLocalRotation((lr * d.rotation).Normalized());
}

// ------------------------------------------------------------------------ IK

Transform* AnimationPlayer::FindHeadBone() {
  if (Transform* h = headBone.get()) return h;
  if (Transform* h = headCache_.get()) return h;
  Transform* found = nullptr;
  if (Avatar* av = avatar.get())
    if (const std::string* path = av->BonePath("Head")) found = transform()->Find(*path);
  if (!found) {
    std::vector<Transform*> all;
    transform()->GetDescendants(all);
    for (Transform* t : all)
      if (t->sceneObject()->name() == "Head") {
        found = t;
        break;
      }
  }
  headCache_ = found;
  return found;
}

void AnimationPlayer::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                                      float clampWeight) {
  if (!inIKPass_) {
    WarnOnce("lookat-outside", Who() + ": SetLookAtWeight outside the IK pass has no effect");
    return;
  }
  lookAt_.weight = Clamp01(weight);
  lookAt_.body = Clamp01(bodyWeight);
  lookAt_.head = Clamp01(headWeight);
  lookAt_.eyes = Clamp01(eyesWeight);
  lookAt_.clamp = Clamp01(clampWeight);
}

void AnimationPlayer::SetLookAtPosition(Vec3 p) {
  if (!inIKPass_) {
    WarnOnce("lookat-outside", Who() + ": SetLookAtPosition outside the IK pass has no effect");
    return;
  }
  lookAt_.position = p;
  lookAt_.positionSet = true;
}

void AnimationPlayer::RestoreIKBase() {
  if (!ikWrote_) return;
  ikWrote_ = false;
  Transform* h = ikBone_.get();
  if (h && h->localRotation() == ikWritten_) h->SetLocalRotation(ikBase_);
}

bool AnimationPlayer::RunIKPasses() {
  std::vector<Ref<Component>> receivers;
  SceneObject* go = sceneObject();
  for (size_t i = 0; i < go->componentCount(); ++i)
    if (dynamic_cast<IIKPassReceiver*>(go->componentAt(i))) receivers.emplace_back(go->componentAt(i));
  if (receivers.empty()) return true;

  std::vector<bool> ikLayers;
  for (auto& l : bound_->layers()) ikLayers.push_back(l.ikPass);
  Ref<AnimationPlayer> self(this);
  for (size_t li = 0; li < ikLayers.size(); ++li) {
    if (!ikLayers[li]) continue;
    lookAt_ = LookAtGoal{};
    inIKPass_ = true;
    for (auto& r : receivers) {
      Component* c = r.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      dynamic_cast<IIKPassReceiver*>(c)->OnIKPass(static_cast<int>(li));
      if (!self) return false;
    }
    inIKPass_ = false;
    if (!isActiveAndEnabled()) return true;  // a receiver switched the player off: the pose stays
    ApplyLookAt();
  }
  return true;
}

void AnimationPlayer::ApplyLookAt() {
  const float w = lookAt_.weight * lookAt_.head;
  if (w <= 0 || !lookAt_.positionSet) return;
  Transform* h = FindHeadBone();
  if (!h) {
    WarnOnce("nohead", Who() + ": look-at has no head bone (set headBone, an avatar \"Head\" or a child \"Head\")");
    return;
  }
  const Quat baseLocal = h->localRotation();
  const Quat world = h->rotation();
  Vec3 face = (world * headForward).Normalized();
  Vec3 to = (lookAt_.position - h->position()).Normalized();
  if (face.SqrLength() < 0.5f || to.SqrLength() < 0.5f) return;
  float angle = std::acos(Clamp(Vec3::Dot(face, to), -1.0f, 1.0f)) * kRad2Deg;
  if (angle < 1e-4f) return;
  Quat turn = Quat::FromToRotation(face, to);
  const float maxAngle = 180.0f * (1.0f - lookAt_.clamp);
  if (angle > maxAngle) turn = Quat::Slerp(Quat::Identity(), turn, maxAngle / angle);
  turn = Quat::Slerp(Quat::Identity(), turn, w);
  h->SetRotation((turn * world).Normalized());
  if (!ikWrote_ || ikBone_.get() != h) {
    ikBone_ = h;
    ikBase_ = baseLocal;
  }
  ikWritten_ = h->localRotation();
  ikWrote_ = true;
}

// ------------------------------------------------------------------------ events

void AnimationPlayer::FireEvents() {
  if (pending_.empty()) return;
  std::vector<PendingEvent> events = std::move(pending_);
  pending_.clear();
  Ref<AnimationPlayer> self(this);
  for (auto& pe : events) {
    if (!self) return;
    SceneObject* go = sceneObject();
    std::vector<Ref<Component>> comps;
    for (size_t i = 0; i < go->componentCount(); ++i) comps.emplace_back(go->componentAt(i));
    bool received = false;
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || !c->IsA(Behaviour::StaticClass()) || !c->isActiveAndEnabled()) continue;
      const MethodInfo* m = c->GetClass().FindMethod(pe.event.functionName);
      if (!m) continue;
      received = true;
      m->invoke(c, pe.event.ArgumentFor(m->arg));
      if (!self) return;
    }
    if (!received)
      WarnOnce("event:" + pe.event.functionName, Who() + ": animation event '" + pe.event.functionName +
                                                     "' of clip '" + pe.clipName + "' has no receiver");
  }
}

// ------------------------------------------------------------------------ recorder

void AnimationPlayer::Record(float dt) {
  recorderClock_ += dt;
  recorded_.push_back(RecordedFrame{recorderClock_, layers_});
  size_t limit = recordLimit_ > 0 ? static_cast<size_t>(recordLimit_) : static_cast<size_t>(kMaxRecordedFrames);
  while (recorded_.size() > limit) recorded_.pop_front();
}

void AnimationPlayer::StartRecording(int frameCount) {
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

void AnimationPlayer::StartPlayback() {
  recording_ = false;
  if (recorded_.empty()) WarnOnce("playback-empty", Who() + ": playback started with nothing recorded; the pose holds");
  inPlayback_ = true;
  playbackTime_ = recorderStartTime();
}

void AnimationPlayer::StopPlayback() { inPlayback_ = false; }

void AnimationPlayer::SetPlaybackTime(float t) { playbackTime_ = Clamp(t, recorderStartTime(), recorderStopTime()); }

// ------------------------------------------------------------------------ states

int AnimationPlayer::ResolveLayerForState(int hash, int layer, const char* what) {
  if (!EnsureController()) {
    WarnOnce("nocontroller", Who() + " has no controller; " + what + " ignored");
    return -1;
  }
  const auto& ls = bound_->layers();
  if (layer >= 0) {
    if (layer < static_cast<int>(ls.size()) && ls[layer].FindState(hash) >= 0) return layer;
  } else {
    for (size_t li = 0; li < ls.size(); ++li)
      if (ls[li].FindState(hash) >= 0) return static_cast<int>(li);
  }
  WarnOnce(std::string("state:") + what, Who() + ": " + what + ": no such state" +
                                             (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
  return -1;
}

void AnimationPlayer::EnterState(int li, int state, float normalizedTime, float blendSeconds) {
  LayerRun& L = layers_[li];
  const AnimatorState& s = bound_->layers()[li].states[state];
  double start = 0;
  if (KeepTime(normalizedTime)) {
    if (L.current.state == state) {
      L.blending = false;
      L.next = Playback{};
      return;
    }
  } else {
    start = static_cast<double>(normalizedTime) * s.Duration();
  }
  Playback np;
  np.state = state;
  np.time = np.prevTime = start;
  np.justEntered = true;
  if (blendSeconds > 0 && L.current.state >= 0) {
    L.next = np;
    L.blending = true;
    L.blendElapsed = 0;
    L.blendDuration = blendSeconds;
  } else {
    L.current = np;
    L.next = Playback{};
    L.blending = false;
  }
}

void AnimationPlayer::Play(const std::string& stateName) { Play(stateName, -1, kKeepTime); }
void AnimationPlayer::Play(const std::string& stateName, int layer, float normalizedTime) {
  int hash = StringToHash(stateName);
  int li = ResolveLayerForState(hash, layer, ("Play('" + stateName + "')").c_str());
  if (li >= 0) EnterState(li, bound_->layers()[li].FindState(hash), normalizedTime, 0);
}
void AnimationPlayer::Play(int stateHash) { Play(stateHash, -1, kKeepTime); }
void AnimationPlayer::Play(int stateHash, int layer, float normalizedTime) {
  int li = ResolveLayerForState(stateHash, layer, ("Play(#" + std::to_string(stateHash) + ")").c_str());
  if (li >= 0) EnterState(li, bound_->layers()[li].FindState(stateHash), normalizedTime, 0);
}
void AnimationPlayer::CrossFade(const std::string& stateName, float seconds, int layer, float normalizedTime) {
  int hash = StringToHash(stateName);
  int li = ResolveLayerForState(hash, layer, ("CrossFade('" + stateName + "')").c_str());
  if (li >= 0) EnterState(li, bound_->layers()[li].FindState(hash), normalizedTime, seconds);
}
void AnimationPlayer::CrossFade(int stateHash, float seconds, int layer, float normalizedTime) {
  int li = ResolveLayerForState(stateHash, layer, ("CrossFade(#" + std::to_string(stateHash) + ")").c_str());
  if (li >= 0) EnterState(li, bound_->layers()[li].FindState(stateHash), normalizedTime, seconds);
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorLayer& l, int state, double time) {
  AnimatorStateInfo info;
  if (state < 0 || state >= static_cast<int>(l.states.size())) return info;
  const AnimatorState& s = l.states[state];
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.length = s.Duration();
  info.normalizedTime = static_cast<float>(time / s.Duration());
  info.speed = s.speed;
  info.loop = s.EffectiveWrap() != ClipWrapMode::Once;
  return info;
}
}  // namespace

AnimatorStateInfo AnimationPlayer::GetCurrentStateInfo(int layer) const {
  const AnimatorController* c = controller.get();
  if (!c || layer < 0 || layer >= static_cast<int>(c->layers().size())) return {};
  const AnimatorLayer& l = c->layers()[layer];
  if (!IsBoundTo(c)) return InfoOf(l, l.defaultState, 0);  // not evaluated yet
  return InfoOf(l, layers_[layer].current.state, layers_[layer].current.time);
}

AnimatorStateInfo AnimationPlayer::GetNextStateInfo(int layer) const {
  const AnimatorController* c = controller.get();
  if (!IsBoundTo(c) || layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].blending) return {};
  return InfoOf(c->layers()[layer], layers_[layer].next.state, layers_[layer].next.time);
}

bool AnimationPlayer::IsInTransition(int layer) const {
  return IsBoundTo(controller.get()) && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
         layers_[layer].blending;
}

int AnimationPlayer::layerCount() const {
  const AnimatorController* c = controller.get();
  return c ? static_cast<int>(c->layers().size()) : 0;
}

float AnimationPlayer::GetLayerWeight(int layer) const {
  const AnimatorController* c = controller.get();
  if (!c || layer < 0 || layer >= static_cast<int>(c->layers().size())) return 0;
  if (layer == 0) return 1;
  return IsBoundTo(c) ? layers_[layer].weight : c->layers()[layer].defaultWeight;
}

void AnimationPlayer::SetLayerWeight(int layer, float weight) {
  if (!EnsureController() || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  layers_[layer].weight = Clamp01(weight);
}

// ------------------------------------------------------------------------ parameters

int AnimationPlayer::ParamIndex(int hash, std::string_view n, ParameterType want, bool forWrite) const {
  std::string label = n.empty() ? "#" + std::to_string(hash) : std::string(n);
  const AnimatorController* c = controller.get();
  if (!c) {
    WarnOnce("nocontroller", Who() + " has no controller; parameter '" + label + "' ignored");
    return -1;
  }
  int i = c->FindParameter(hash);
  if (i < 0) {
    WarnOnce("param:" + label, Who() + ": parameter '" + label + "' does not exist in controller '" + c->name() + "'");
    return -1;
  }
  const AnimatorParameter& p = c->parameters()[i];
  if (p.type != want) {
    WarnOnce("type:" + p.name, Who() + ": parameter '" + p.name + "' is a " + EnumName(p.type) + ", not a " +
                                   EnumName(want) + (forWrite ? "; not set" : "; read as its default"));
    return -1;
  }
  return i;
}

bool AnimationPlayer::HasParameter(int hash) const {
  const AnimatorController* c = controller.get();
  return c && c->FindParameter(hash) >= 0;
}

void AnimationPlayer::SetTrigger(const std::string& n) {
  EnsureController();
  int i = ParamIndex(StringToHash(n), n, ParameterType::Trigger, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].b = true;
}
void AnimationPlayer::SetTrigger(int hash) {
  EnsureController();
  int i = ParamIndex(hash, {}, ParameterType::Trigger, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].b = true;
}
void AnimationPlayer::ResetTrigger(const std::string& n) {
  EnsureController();
  int i = ParamIndex(StringToHash(n), n, ParameterType::Trigger, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].b = false;
}
void AnimationPlayer::ResetTrigger(int hash) {
  EnsureController();
  int i = ParamIndex(hash, {}, ParameterType::Trigger, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].b = false;
}
void AnimationPlayer::SetBool(const std::string& n, bool v) {
  EnsureController();
  int i = ParamIndex(StringToHash(n), n, ParameterType::Bool, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].b = v;
}
void AnimationPlayer::SetBool(int hash, bool v) {
  EnsureController();
  int i = ParamIndex(hash, {}, ParameterType::Bool, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].b = v;
}
bool AnimationPlayer::GetBool(const std::string& n) const {
  int i = ParamIndex(StringToHash(n), n, ParameterType::Bool, false);
  if (i < 0) return false;
  return IsBoundTo(controller.get()) ? params_[i].b : controller->parameters()[i].defaultBool;
}
bool AnimationPlayer::GetBool(int hash) const {
  int i = ParamIndex(hash, {}, ParameterType::Bool, false);
  if (i < 0) return false;
  return IsBoundTo(controller.get()) ? params_[i].b : controller->parameters()[i].defaultBool;
}
void AnimationPlayer::SetInteger(const std::string& n, int v) {
  EnsureController();
  int i = ParamIndex(StringToHash(n), n, ParameterType::Int, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].i = v;
}
void AnimationPlayer::SetInteger(int hash, int v) {
  EnsureController();
  int i = ParamIndex(hash, {}, ParameterType::Int, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].i = v;
}
int AnimationPlayer::GetInteger(const std::string& n) const {
  int i = ParamIndex(StringToHash(n), n, ParameterType::Int, false);
  if (i < 0) return 0;
  return IsBoundTo(controller.get()) ? params_[i].i : controller->parameters()[i].defaultInt;
}
int AnimationPlayer::GetInteger(int hash) const {
  int i = ParamIndex(hash, {}, ParameterType::Int, false);
  if (i < 0) return 0;
  return IsBoundTo(controller.get()) ? params_[i].i : controller->parameters()[i].defaultInt;
}
void AnimationPlayer::SetFloat(const std::string& n, float v) {
  EnsureController();
  int i = ParamIndex(StringToHash(n), n, ParameterType::Float, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].f = v;
}
void AnimationPlayer::SetFloat(int hash, float v) {
  EnsureController();
  int i = ParamIndex(hash, {}, ParameterType::Float, true);
  if (i >= 0 && IsBoundTo(controller.get())) params_[i].f = v;
}
float AnimationPlayer::GetFloat(const std::string& n) const {
  int i = ParamIndex(StringToHash(n), n, ParameterType::Float, false);
  if (i < 0) return 0;
  return IsBoundTo(controller.get()) ? params_[i].f : controller->parameters()[i].defaultFloat;
}
float AnimationPlayer::GetFloat(int hash) const {
  int i = ParamIndex(hash, {}, ParameterType::Float, false);
  if (i < 0) return 0;
  return IsBoundTo(controller.get()) ? params_[i].f : controller->parameters()[i].defaultFloat;
}

}  // namespace engine
