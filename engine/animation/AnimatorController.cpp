/*
 * Builds, looks up and checks the data of a state machine: parameters, and layers that hold states
 * and transitions. Names are hashed when an item is added, and lookups compare hashes and return
 * indices, which transitions and conditions store in place of pointers. Layers come before their
 * states, and states before the transitions that join them; a condition needs its parameter to be
 * there already. The Add calls refuse bad indices and names in use, while Validate reports what
 * can still be wrong afterwards. Successful structural edits raise version_.
 */
#include "engine/animation/AnimatorController.h"

#include <array>
#include <unordered_set>

namespace engine {

SMK_REGISTER(AnimatorController, "Engine.AnimatorController") {}

namespace {
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One step for each bit of the byte, low bit first, with the reflected CRC-32 polynomial. The
    // table is built at compile time, so hashing costs one lookup per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
}  // namespace

int StringToHash(std::string_view name) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
  // The cast keeps the bits, so about half of all hashes are negative: "123456789" gives
  // 0xCBF43926, which is -873187034 as an int. A negative hash is therefore no sign of failure.
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// ------------------------------------------------------------------------ states and layers

ClipWrapMode AnimatorState::EffectiveWrap() const {
  AnimationClip* c = clip.get();
  switch (loop) {
    case StateLoop::Loop:
      // A ping-pong clip already repeats, so forcing a loop keeps its back-and-forth instead of
      // turning it into a plain loop.
      return c && c->wrapMode == ClipWrapMode::PingPong ? ClipWrapMode::PingPong : ClipWrapMode::Loop;
    case StateLoop::Once: return ClipWrapMode::Once;
    default: return c ? c->wrapMode : ClipWrapMode::Once;
  }
}

float AnimatorState::Duration() const {
  AnimationClip* c = clip.get();
  return c ? c->duration() : AnimationClip::kMinDuration;
}

int AnimatorLayer::FindState(int hash) const {
  // Short and full-path hashes are tried together, state by state, so the lowest index that
  // matches either one wins.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::FindState(std::string_view n) const { return FindState(StringToHash(n)); }

// ------------------------------------------------------------------------ controller

int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::AddParameter(const std::string& n, ParameterType type) {
  // Names are compared by hash, so a different name with the same CRC is refused too; otherwise
  // FindParameter could never reach the second one.
  if (n.empty() || FindParameter(n) >= 0) return -1;
  AnimatorParameter p;
  p.name = n;
  p.nameHash = StringToHash(n);
  p.type = type;
  parameters_.push_back(p);
  ++version_;
  return static_cast<int>(parameters_.size() - 1);
}

// Changes made through this pointer, as through those from layer() and state(), do not raise
// version_.
AnimatorParameter* AnimatorController::parameter(int i) {
  return i >= 0 && i < static_cast<int>(parameters_.size()) ? &parameters_[i] : nullptr;
}

int AnimatorController::AddLayer(const std::string& n) {
  for (auto& l : layers_)
    if (l.name == n) return -1;
  AnimatorLayer l;
  l.name = n;
  layers_.push_back(std::move(l));
  ++version_;
  return static_cast<int>(layers_.size() - 1);
}

AnimatorLayer* AnimatorController::layer(int i) {
  return i >= 0 && i < static_cast<int>(layers_.size()) ? &layers_[i] : nullptr;
}

int AnimatorController::AddState(int li, const std::string& n, AnimationClip* clip, float speed, StateLoop loop) {
  AnimatorLayer* l = layer(li);
  // FindState also matches full paths: in layer "Base" with a state "Run", a new state named
  // "Base.Run" is refused.
  if (!l || n.empty() || l->FindState(n) >= 0) return -1;
  AnimatorState s;
  s.name = n;
  s.nameHash = StringToHash(n);
  s.fullPathHash = StringToHash(l->name + "." + n);
  s.clip = clip;
  s.speed = speed;
  s.loop = loop;
  l->states.push_back(std::move(s));
  ++version_;
  return static_cast<int>(l->states.size() - 1);
}

AnimatorState* AnimatorController::state(int li, int si) {
  AnimatorLayer* l = layer(li);
  if (!l || si < 0 || si >= static_cast<int>(l->states.size())) return nullptr;
  return &l->states[si];
}

void AnimatorController::SetDefaultState(int li, int si) {
  if (AnimatorLayer* l = layer(li)) {
    // The index is stored unchecked, so it may be set before its state is added; Validate reports
    // one that is out of range.
    l->defaultState = si;
    ++version_;
  }
}

AnimatorTransition* AnimatorController::AddTransition(int li, int from, int to) {
  AnimatorLayer* l = layer(li);
  if (!l) return nullptr;
  int n = static_cast<int>(l->states.size());
  // kAnyState is itself negative, so it has to be let through before the range check on from.
  if (to < 0 || to >= n || (from != AnimatorTransition::kAnyState && (from < 0 || from >= n))) return nullptr;
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  // The layer's list owns the transition and the lists below hold its index, which stays right
  // when the vector grows and moves its elements. Their order is the order in which
  // CheckTransitions tries them.
  l->transitions.push_back(t);
  int index = static_cast<int>(l->transitions.size() - 1);
  if (from == AnimatorTransition::kAnyState)
    l->anyStateTransitions.push_back(index);
  else
    l->states[from].transitions.push_back(index);
  ++version_;
  return &l->transitions.back();
}

bool AnimatorController::AddCondition(AnimatorTransition* t, std::string_view param, ConditionMode mode,
                                      float threshold) {
  int p = FindParameter(param);
  if (!t || p < 0) return false;
  // Whether the mode suits the parameter's type is not checked here; Validate does that.
  t->conditions.push_back(AnimatorCondition{p, mode, threshold});
  ++version_;
  return true;
}

AnimationClip* AnimatorController::AdoptClip(std::unique_ptr<AnimationClip> clip) {
  // The clip sits behind a unique_ptr, so the raw pointer returned stays good when this vector
  // grows.
  ownedClips_.push_back(std::move(clip));
  return ownedClips_.back().get();
}

std::vector<AnimationClip*> AnimatorController::Clips() const {
  std::vector<AnimationClip*> out;
  // The set only filters repeats; the result keeps the order in which the states first use the
  // clips.
  std::unordered_set<AnimationClip*> seen;
  for (auto& l : layers_)
    for (auto& s : l.states)
      if (AnimationClip* c = s.clip.get(); c && seen.insert(c).second) out.push_back(c);
  return out;
}

namespace {
bool ModeSuits(ParameterType type, ConditionMode mode) {
  switch (type) {
    // ConditionHolds can evaluate IfNot on a trigger, but Validate reports that pairing as a
    // problem.
    case ParameterType::Trigger: return mode == ConditionMode::If;
    case ParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case ParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case ParameterType::Int:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
             mode == ConditionMode::NotEqual;
  }
  return false;
}
}  // namespace

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  if (layers_.empty()) problems.push_back("the controller has no layers");
  for (auto& l : layers_) {
    const std::string where = "layer '" + l.name + "'";
    if (l.states.empty()) {
      problems.push_back(where + " has no states");
      // Without states, the checks below would only repeat the same problem.
      continue;
    }
    if (l.defaultState < 0 || l.defaultState >= static_cast<int>(l.states.size()))
      problems.push_back(where + " has no valid default state");
    for (auto& t : l.transitions) {
      const int n = static_cast<int>(l.states.size());
      // Real names are put in quotes, so a state called ? reads '?' and cannot be mistaken for the
      // bare ? that the test below takes as a missing state.
      std::string from = t.from == AnimatorTransition::kAnyState ? std::string("any state")
                         : (t.from >= 0 && t.from < n)           ? "'" + l.states[t.from].name + "'"
                                                                 : "?";
      std::string to = (t.to >= 0 && t.to < n) ? "'" + l.states[t.to].name + "'" : "?";
      std::string tw = where + ": transition " + from + " -> " + to;
      if (from == "?" || to == "?") problems.push_back(tw + " joins a state that does not exist");
      if (t.conditions.empty() && !t.hasExitTime)
        problems.push_back(tw + " has neither conditions nor an exit time, so it can never be taken");
      if (t.duration < 0) problems.push_back(tw + " has a negative duration");
      for (auto& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters_.size())) {
          problems.push_back(tw + " has a condition on a parameter that does not exist");
          // Skips the mode check, which would read parameters_ out of range.
          continue;
        }
        const AnimatorParameter& p = parameters_[c.parameter];
        if (!ModeSuits(p.type, c.mode))
          problems.push_back(tw + ": condition mode '" + EnumName(c.mode) + "' does not suit " + EnumName(p.type) +
                             " parameter '" + p.name + "'");
      }
    }
  }
  return problems;
}

}  // namespace engine
