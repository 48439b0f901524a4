#pragma once
// The animation player (the "animator"): runs an animator controller on the object it sits
// on and poses the transforms below it.
//
// Each frame, in the animation phase (after routines and tweens, before late frame steps),
// every active and enabled player:
//   1. advances its layers' states by the frame time × `speed` × the state's speed, and takes
//      at most one transition per layer (see AnimatorController.h);
//   2. writes the pose: every property any clip of the controller animates is written every
//      frame, blended between the two states of a running transition; on layer 0 a property
//      the current states do not animate returns to the value it had when the player first
//      bound it (its rest value);
//   3. with `applyRootMotion`, moves and turns its own object by the motion of the clips'
//      curves on the object itself (path "") instead of writing them as values;
//   4. runs the IK pass (IKPassReceiver.h) and applies the look-at goal to the head bone;
//   5. calls the animation events passed during the frame (after the pose is written, so
//      handlers see it), each once, in order, on the active and enabled behaviours of its
//      own object, through their member tables (ClassInfo::FindMethod). An event that no
//      behaviour binds logs one warning per player and method name.
//
// Switching the player off (enabled = false, or its object inactive) freezes the pose: it
// writes nothing, its states do not advance and no events fire, so code may pose bones
// itself (kinematic body parts follow whatever the bones do). Switching it on resumes the
// states where they were and overwrites every animated bone on the next frame; posed bones
// that no clip animates keep what code gave them. The IK pass runs only while it is on.
//
// Parameters set before the first frame are kept. Changing `controller` (or editing it)
// restarts every layer at its default state with default parameter values on next use.
// Bones are found by path below this object when first needed; call Rebind after changing the
// hierarchy below it. Paths that name no object are skipped with one warning each.
//
// Look-at: the goal turns the head bone (`headBone`, else the avatar's "Head" bone, else the
// first object called "Head" below the player) so that its `headForward` axis (head-local,
// +z by default) points at the look-at position, by weight × headWeight, at most
// 180° × (1 − clampWeight) away from the animated direction. The rig has no eye bones and the
// body does not turn, so bodyWeight and eyesWeight are accepted and stored but move nothing.
// On a head that no clip animates, the turn is not cumulative: the player puts the head back
// to its pre-look rotation at the start of the next frame unless something else moved it.
//
// The recorder keeps the layers' states of the frames it saw; playback poses from them at
// `playbackTime` while the live state machine waits. StopPlayback returns to live evaluation,
// continuing from where the machine was when playback started.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"
#include "engine/core/Transform.h"

namespace engine {

// Normal: scaled frame time. UnscaledTime: real frame time, so menus animate while the game
// is paused by the time scale.
enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };
SMK_ENUM(AnimatorUpdateMode, "Engine.AnimatorUpdateMode", Normal, UnscaledTime)

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  // Unwrapped: the integer part counts completed loops (also past 1 for a state that does
  // not loop and holds its last pose).
  float normalizedTime = 0;
  float length = 0;  // seconds of one cycle at speed 1
  float speed = 1;   // the state's speed
  bool loop = false;
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

class AnimationPlayer : public Behaviour {
  SMK_CLASS(AnimationPlayer, Behaviour)
 public:
  AnimationPlayer() = default;
  ~AnimationPlayer() override;

  // Settings (registered, copied with the object) ---------------------------------------
  Ref<AnimatorController> controller;
  Ref<Avatar> avatar;
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  Ref<Transform> headBone;
  Vec3 headForward{0, 0, 1};

  // Playback speed multiplier (run-time only; negative plays backwards).
  float speed = 1;

  // Any Play/parameter call with this normalised time keeps the state's time when it is
  // already the current one, else starts it from 0.
  static constexpr float kKeepTime = -1e30f;
  static int StringToHash(std::string_view name) { return engine::StringToHash(name); }

  // Parameters -------------------------------------------------------------------------
  // Unknown names, wrong parameter types and a missing controller log one warning per
  // player and name, and change nothing.
  void SetTrigger(const std::string& name);
  void SetTrigger(int hash);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int hash);
  void SetBool(const std::string& name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBool(int hash) const;
  void SetInteger(const std::string& name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(const std::string& name) const;
  int GetInteger(int hash) const;
  void SetFloat(const std::string& name, float value);
  void SetFloat(int hash, float value);
  float GetFloat(const std::string& name) const;
  float GetFloat(int hash) const;
  bool HasParameter(int hash) const;

  // States -----------------------------------------------------------------------------
  // Switches `layer` (-1: the first layer that has the state) to the state at once, ending
  // any blend; `normalizedTime` is the start point (kKeepTime: see above). The state is
  // sampled at exactly that time on the next evaluation, and its events at that time fire.
  void Play(const std::string& stateName);
  void Play(const std::string& stateName, int layer, float normalizedTime = kKeepTime);
  void Play(int stateHash);
  void Play(int stateHash, int layer, float normalizedTime = kKeepTime);
  // Blends to the state over `durationSeconds` (0: as Play).
  void CrossFade(const std::string& stateName, float durationSeconds, int layer = -1,
                 float normalizedTime = kKeepTime);
  void CrossFade(int stateHash, float durationSeconds, int layer = -1, float normalizedTime = kKeepTime);

  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  // The destination of the running blend (a default info when none runs).
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // IK (during OnIKPass) ---------------------------------------------------------------
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  void SetLookAtPosition(Vec3 worldPosition);
  // The bone the look-at turns (see the rules above), or null.
  Transform* FindHeadBone();

  // Recorder and playback --------------------------------------------------------------
  // Keeps the last `frameCount` evaluated frames (0 or less: up to kMaxRecordedFrames).
  void StartRecording(int frameCount);
  void StopRecording();
  bool isRecording() const { return recording_; }
  void StartPlayback();
  void StopPlayback();
  bool isInPlayback() const { return inPlayback_; }
  // Seconds on the recorder's clock, clamped to what was recorded.
  float playbackTime() const { return playbackTime_; }
  void SetPlaybackTime(float t);
  float recorderStartTime() const;
  float recorderStopTime() const;
  static constexpr int kMaxRecordedFrames = 10000;

  // Evaluation -------------------------------------------------------------------------
  // Evaluates once now with the given frame time, whether or not the player is enabled
  // (the IK pass still runs only when it is). The frame loop calls it for enabled players.
  void Update(float deltaTime);
  // Puts the bones back to their rest values, forgets the bindings and restarts every layer
  // at its default state with default parameters; the next evaluation finds the bones again.
  void Rebind();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0;  // unwrapped seconds into the state
    double prevTime = 0;
    bool justEntered = false;
  };
  struct LayerRun {
    Playback current, next;
    bool blending = false;
    float blendElapsed = 0, blendDuration = 0;
    float weight = 1;
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  enum class BindKind : uint8_t { Position, Rotation, Scale, Active };
  struct Binding {
    Ref<Transform> target;
    std::string path;
    BindKind kind = BindKind::Position;
    Vec4 rest;
    bool root = false;  // position or rotation of the player's own object
  };
  struct StateCurves {
    Ref<AnimationClip> clip;
    uint32_t clipVersion = 0;
    std::vector<int> binding;  // per curve of the clip: binding index or -1
    int rootPosition = -1, rootRotation = -1;  // curve indices
  };
  struct PendingEvent {
    AnimationEvent event;
    std::string clipName;
  };
  struct RecordedFrame {
    double time;
    std::vector<LayerRun> layers;
  };
  struct RootDelta {
    Vec3 position;
    Quat rotation;
  };

  bool EnsureController();
  bool IsBoundTo(const AnimatorController* c) const;
  void ResetRuntime(AnimatorController* c);
  bool BindingsCurrent() const;
  void BuildBindings();
  void Evaluate(float dt, bool ikAllowed);
  void AdvanceLayer(int li, float dt);
  void Step(const AnimatorLayer& cl, Playback& p, float dt);
  void ConsumeEntry(const AnimatorLayer& cl, Playback& p);
  void CheckTransitions(int li);
  bool ExitTimeReached(const AnimatorState& s, const Playback& p, float exitTime) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  void ComposePose(const std::vector<LayerRun>& layers);
  void Sample(int li, const Playback& p, std::vector<Vec4>& values, std::vector<uint8_t>& has);
  bool WritePose();
  RootDelta RootMotionOf(int li, const Playback& p) const;
  void ApplyRootMotion();
  void RestoreIKBase();
  bool RunIKPasses();
  void ApplyLookAt();
  void FireEvents();
  void Record(float dt);
  void EnterState(int li, int state, float normalizedTime, float blendSeconds);
  int ResolveLayerForState(int hash, int layer, const char* what);
  // Parameter access: the index of `hash` when it exists with one of the wanted types.
  int ParamIndex(int hash, std::string_view name, ParameterType want, bool forWrite) const;
  const AnimatorController* ActiveController() const;
  void WarnOnce(const std::string& key, const std::string& message) const;
  std::string Who() const;

  // Bound controller and its run-time state
  Ref<AnimatorController> bound_;
  uint32_t boundVersion_ = 0;
  std::vector<LayerRun> layers_;
  std::vector<ParamValue> params_;

  // Bones
  bool bindingsBuilt_ = false;
  std::vector<Binding> bindings_;
  std::vector<std::vector<StateCurves>> stateCurves_;  // [layer][state]
  std::vector<Vec4> pose_, sampleA_, sampleB_;
  std::vector<uint8_t> hasA_, hasB_;
  bool hasRootCurves_ = false;

  std::vector<PendingEvent> pending_;

  // IK
  struct LookAtGoal {
    float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
    Vec3 position;
    bool positionSet = false;
  } lookAt_;
  bool inIKPass_ = false;
  Ref<Transform> headCache_;
  Ref<Transform> ikBone_;
  Quat ikBase_, ikWritten_;
  bool ikWrote_ = false;

  // Recorder
  bool recording_ = false, inPlayback_ = false;
  int recordLimit_ = 0;
  double recorderClock_ = 0;
  float playbackTime_ = 0;
  std::deque<RecordedFrame> recorded_;

  mutable std::unordered_set<std::string> warned_;
  friend struct AnimationSystem;
};

}  // namespace engine
