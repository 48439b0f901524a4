#pragma once
// Animator controllers: the parameters and state machines an animation player runs.
//
// Parameters are floats, ints, bools and triggers, found by the hash of their name
// (StringToHash, stable across runs and builds, so code may compute hashes once and keep
// them). A trigger is a bool that the transition which used it clears: one SetTrigger makes
// at most one transition happen. A trigger that no transition uses stays set until
// ResetTrigger, and fires the first transition that later asks for it.
//
// Each layer is a state machine: states (a clip, a speed, a loop setting), a default state
// and transitions. A transition leaves one state (or any state) for another when all its
// conditions hold and, with `hasExitTime`, when the source state's normalised time passes
// `exitTime` (exitTime < 1: in any loop; >= 1: once, after that many loops; a state that does
// not loop keeps an exit time met once passed, since it holds its last pose). `duration` is
// the blend time (seconds, or a fraction of the source state's length without
// `fixedDuration`); `offset` is the normalised time the destination starts at.
//
// Each frame a layer that is not blending checks the any-state transitions first, then the
// current state's, in the order they were added, and takes the first that is ready (at most
// one per frame). While a blend runs no transition is checked, so triggers set during a blend
// wait for it to end. A transition with neither conditions nor exit time could never be
// chosen on purpose and is refused by Validate (and by the file loader).
//
// Layers above 0 override the layers below them by their weight, for the properties their
// current states animate; layer 0 always has full weight and returns properties that its
// current states do not animate to the pose the player had when it first bound them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

// CRC-32 of the UTF-8 name, as a signed int: stable across runs, platforms and builds.
int StringToHash(std::string_view name);

enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };
SMK_ENUM(ParameterType, "Engine.ParameterType", Float, Int, Bool, Trigger)

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  ParameterType type = ParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot: bools and triggers. Greater / Less: floats and ints. Equals / NotEqual: ints.
enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
SMK_ENUM(ConditionMode, "Engine.ConditionMode", If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index in the layer, or kAnyState
  int to = -1;
  bool hasExitTime = false;
  float exitTime = 0.75f;
  float duration = 0.25f;
  bool fixedDuration = true;
  float offset = 0;
  // Any-state transitions only: whether it may restart the state it leads to while that
  // state is current (with a bool condition that stays true this restarts it every frame).
  bool canTransitionToSelf = true;
  std::vector<AnimatorCondition> conditions;

  static constexpr int kAnyState = -1;
};

// Loop setting of a state: as its clip's wrap mode says, or forced on or off.
enum class StateLoop : uint8_t { FromClip, Loop, Once };
SMK_ENUM(StateLoop, "Engine.StateLoop", FromClip, Loop, Once)

struct AnimatorState {
  std::string name;
  int nameHash = 0;      // StringToHash(name)
  int fullPathHash = 0;  // StringToHash(layerName + "." + name)
  std::string tag;
  int tagHash = 0;
  Ref<AnimationClip> clip;  // none: an empty state that holds the pose for one second
  float speed = 1;
  StateLoop loop = StateLoop::FromClip;
  std::vector<int> transitions;  // indices into the layer's transitions, in order

  ClipWrapMode EffectiveWrap() const;
  // Seconds of one cycle at speed 1 (clip duration, or one second without a clip).
  float Duration() const;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  // Whether the IK pass runs for this layer (the look-at callbacks; see AnimationPlayer.h).
  bool ikPass = true;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // indices into transitions, in order

  int FindState(int hash) const;  // short or full-path name hash; -1 when none
  int FindState(std::string_view name) const;
};

class AnimatorController : public Asset {
  SMK_CLASS(AnimatorController, Asset)
 public:
  AnimatorController() = default;

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  int FindParameter(int hash) const;
  int FindParameter(std::string_view name) const { return FindParameter(StringToHash(name)); }

  // Building (the file loader and tests use these). Indices are returned; a name already in
  // use gives -1. Pointers handed out stay valid until the next edit of the same list.
  int AddParameter(const std::string& name, ParameterType type);
  AnimatorParameter* parameter(int index);
  int AddLayer(const std::string& name);
  AnimatorLayer* layer(int index);
  int AddState(int layer, const std::string& name, AnimationClip* clip, float speed = 1,
               StateLoop loop = StateLoop::FromClip);
  AnimatorState* state(int layer, int index);
  void SetDefaultState(int layer, int state);
  // from = AnimatorTransition::kAnyState for an any-state transition. Null for bad indices.
  AnimatorTransition* AddTransition(int layer, int from, int to);
  // Adds a condition on a parameter by name; false when the controller has no such parameter.
  bool AddCondition(AnimatorTransition* t, std::string_view parameter, ConditionMode mode, float threshold = 0);

  // Clips the controller owns (made inline in its file); states refer to them like to any clip.
  AnimationClip* AdoptClip(std::unique_ptr<AnimationClip> clip);
  // Every clip its states use (none entries skipped), each once.
  std::vector<AnimationClip*> Clips() const;

  // Checks the machine: every layer has states and a valid default, every transition joins
  // existing states and can be chosen, conditions suit their parameter types. Empty when
  // fine, else one message per problem.
  std::vector<std::string> Validate() const;

  // Bumps on every structural edit, so players rebuild their bindings and runtime state.
  uint32_t version() const { return version_; }

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<std::unique_ptr<AnimationClip>> ownedClips_;
  uint32_t version_ = 1;
};

}  // namespace engine
