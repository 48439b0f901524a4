// AnimationPlayer: the state machine (layers, transitions, states entered by call) and parameters.
#include <cmath>

#include "engine/animation/AnimationPlayer.h"

namespace engine {

namespace {
bool KeepTime(float normalizedTime) { return normalizedTime <= AnimationPlayer::kKeepTime * 0.5f; }
}  // namespace

// ------------------------------------------------------------------------ state machine

void AnimationPlayer::AdvanceLayer(int li, float dt) {
  // Both sides of a blend are stepped, so both clips play on and both queue their events.
  // Transitions are checked only if no blend was running when the call began: the step that ends a
  // blend returns first, and the new state's transitions wait for the next step.
  LayerRun& L = layers_[li];
  const AnimatorLayer& cl = bound_->layers()[li];
  const float pdt = dt * speed;
  Step(cl, L.current, pdt);
  if (L.blending) {
    Step(cl, L.next, pdt);
    // The size of the step counts, so a blend also ends at negative speed: at speed -2, a dt of
    // 0.05 steps the clips by -0.1 but adds 0.1 here.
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

// A state put in place by EnterState spends its first step on the entry and stays at its start
// time, so a large pdt cannot carry it off before the entry is handled.
void AnimationPlayer::Step(const AnimatorLayer& cl, Playback& p, float pdt) {
  if (p.state < 0 || p.state >= static_cast<int>(cl.states.size())) return;
  if (p.justEntered) {
    ConsumeEntry(cl, p);
    return;
  }
  const AnimatorState& s = cl.states[p.state];
  p.prevTime = p.time;
  // Time is not wrapped at the clip's end, since ExitTimeReached has to tell one loop from the
  // next: a 2 s clip in its third loop may stand at 5.
  p.time += static_cast<double>(pdt) * s.speed;
  if (AnimationClip* clip = s.clip.get(); clip && !clip->events().empty()) {
    std::vector<const AnimationEvent*> passed;
    clip->CollectEvents(p.prevTime, p.time, false, s.EffectiveWrap(), passed);
    for (auto* e : passed) pending_.push_back({*e, clip->name()});
  }
}

// Handles the entry without moving the playback. The span from prevTime to time is left empty, so
// a looping state that starts past its exit time does not count as having just crossed it.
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

// Both times are counted in cycles of the state's duration. Under a repeating wrap the answer is
// true only for the step that makes the crossing, and a step backwards never makes one.
bool AnimationPlayer::ExitTimeReached(const AnimatorState& s, const Playback& p, float exitTime) const {
  const double d = s.Duration();
  const double n0 = p.prevTime / d, n1 = p.time / d;
  if (s.EffectiveWrap() == ClipWrapMode::Once) return n1 >= exitTime;  // holds its last pose: stays met
  // From 1 up, the exit time is one point in the whole run: with 2.5, a step from 2.4 to 2.6
  // cycles meets it.
  if (exitTime >= 1) return n0 < exitTime && exitTime <= n1;
  // Below 1, the floor counts how many loops have passed the exit time, before and after the step.
  // With 0.75, a step from 1.7 to 1.8 takes it from 0 to 1 and is met; from 1.8 to 1.9 it stays 1
  // and is not.
  double k1 = std::floor(n1 - exitTime), k0 = std::floor(n0 - exitTime);
  return k1 >= 0 && k1 > k0;
}

// A mode that has no case for the parameter's type, or an index out of range, makes the condition
// false, so its transition cannot be taken. Triggers are only read here; CheckTransitions clears
// them after its choice.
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
      // Equals and NotEqual use the threshold rounded to an int, halves away from zero, while
      // Greater and Less use it as it is. With 2.5, the value 3 is both Greater and Equals.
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
    // An empty condition list would pass the loop below, so without this line such a transition
    // would be ready on every check.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    // The exit time is measured on the current state, for any-state transitions too.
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
  // Triggers asked for only by other transitions stay set. The indices need no range check,
  // because ready() accepted this transition and ConditionHolds is false for a bad index.
  for (auto& c : chosen->conditions)
    if (ps[c.parameter].type == ParameterType::Trigger) params_[c.parameter].b = false;

  const AnimatorState& dest = cl.states[chosen->to];
  Playback np;
  np.state = chosen->to;
  np.time = np.prevTime = static_cast<double>(chosen->offset) * dest.Duration();
  np.justEntered = true;
  // A fraction is taken of the source's length, while the offset above is one of the
  // destination's: 0.25 of a 2 s source blends for 0.5 s.
  float dur = chosen->fixedDuration ? chosen->duration : chosen->duration * s.Duration();
  // No length means a cut. Either way the entry is consumed at once, unlike in EnterState, so the
  // next step already moves the new state on.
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
    // A negative layer searches them all and the lowest index wins. A full-path name reaches a
    // state whose short name several layers share, since FindState matches both hashes.
    for (size_t li = 0; li < ls.size(); ++li)
      if (ls[li].FindState(hash) >= 0) return static_cast<int>(li);
  }
  WarnOnce(std::string("state:") + what, Who() + ": " + what + ": no such state" +
                                             (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
  return -1;
}

// Gives up a running blend in every case: a cut drops it, and a cross-fade replaces its target and
// restarts the blend clock from the same current state. Nothing is stepped here; justEntered
// leaves the entry to the next Step.
void AnimationPlayer::EnterState(int li, int state, float normalizedTime, float blendSeconds) {
  LayerRun& L = layers_[li];
  const AnimatorState& s = bound_->layers()[li].states[state];
  double start = 0;
  if (KeepTime(normalizedTime)) {
    // With no start time asked for, a state that is already current plays on, even for a
    // CrossFade. Only the current state is compared: playing the state that is being blended in
    // starts it again from 0.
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
  // A cross-fade needs a source, so with no current state it becomes a cut.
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
  // The message text is a temporary that lives until this statement ends, so its pointer holds for
  // the whole call.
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
  // Whole loops stay in the number: 5 s into a 2 s state gives 2.5.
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
  // layers_ matches the controller only once the player is bound to it, and this const read does
  // not bind, so it answers from the controller's own data until then.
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
  // Reported as 1 whatever weight SetLayerWeight has stored for layer 0.
  if (layer == 0) return 1;
  return IsBoundTo(c) ? layers_[layer].weight : c->layers()[layer].defaultWeight;
}

void AnimationPlayer::SetLayerWeight(int layer, float weight) {
  if (!EnsureController() || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  layers_[layer].weight = Clamp01(weight);
}

// ------------------------------------------------------------------------ parameters

int AnimationPlayer::ParamIndex(int hash, std::string_view n, ParameterType want, bool forWrite) const {
  // The index returned comes from the assigned controller and fits params_ only while the player
  // is bound to that same one, so callers test IsBoundTo before they use it. Each failure warns
  // and gives -1.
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
    // The key uses the controller's own name for the parameter, so access by name and by hash
    // share it, as do reads and writes.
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
  // Binding comes before the lookup so that params_ can take the value; without it, a set made
  // before the first evaluation would be dropped below.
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
// Bools and triggers share the field b but not their setters: SetBool on a trigger is refused with
// a warning.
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
// Getters do not bind. Until the player is bound they return the controller's default, and for an
// unknown name or another type they return false or 0.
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
// Number types are not converted: SetInteger on a float parameter changes nothing.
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
