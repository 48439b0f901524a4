#pragma once
// Particle systems: emitted from a shape, simulated every frame in every front end (headless
// too, so "is playing" and counts behave the same everywhere), drawn as camera-facing quads.
//
// Simulation runs while the object is active in the hierarchy, whether or not the renderer is
// enabled (the enabled flag only hides the particles), at the start of the render phase, on
// scaled time (unscaled with useUnscaledTime).
//
// States: Play() starts emitting (from time 0 when stopped); a non-looping system stops emitting
// after `duration` and stops playing once its last particle died. Stop() ends emission (and with
// StopEmittingAndClear removes the particles); isPlaying turns false at once, isStopped once no
// particle is left. Emit(n) adds particles now, whether playing or not. Play, Stop and Clear
// reach child systems too unless told otherwise. playOnAwake plays when the object activates.
//
// Shapes emit in the system's local frame (after shapePosition/Rotation/Scale): Sphere and
// Hemisphere (+z half) from the volume, outwards; Cone from a disc of shapeRadius in x/y, along
// +z spreading by shapeAngle; Circle from a disc in x/y, outwards in its plane (shapeArc degrees);
// Box from a volume of shapeBoxSize, along +z; Mesh from the surface of shapeMesh along its
// normals; MeshRenderer from the current (skinned) surface of shapeMeshRenderer in the world.
// Random numbers come from the system's own stream (seeded from randomSeed, or from the order of
// creation when randomSeed is 0), so effects never disturb the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/render/RendererComponent.h"

namespace engine {

enum class ParticleShape : int { Sphere = 0, Hemisphere = 1, Cone = 2, Circle = 3, Box = 4, Mesh = 5, MeshRenderer = 6 };
SMK_ENUM(ParticleShape, "Engine.ParticleShape", Sphere, Hemisphere, Cone, Circle, Box, Mesh, MeshRenderer)
enum class ParticleSimulationSpace : int { Local = 0, World = 1 };
SMK_ENUM(ParticleSimulationSpace, "Engine.ParticleSimulationSpace", Local, World)
enum class ParticleStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };
SMK_ENUM(ParticleStopBehavior, "Engine.ParticleStopBehavior", StopEmittingAndClear, StopEmitting)

struct ParticleBurst {
  SMK_VALUE_RECORD(ParticleBurst)
  float time = 0;
  int count = 10;
};

struct Particle {
  Vec3 position;  // in the simulation space
  Vec3 velocity;
  Color startColor = Color::White();
  float startSize = 1;
  float rotation = 0;  // degrees about the view axis
  float lifetime = 1;
  float age = 0;
  float size = 1;                       // after size over lifetime
  Color currentColor = Color::White();  // after colour over lifetime
};

// Overrides for Emit(params, n); unset members come from the system's settings.
struct EmitParams {
  bool hasPosition = false;
  Vec3 position;  // in the simulation space
  bool hasVelocity = false;
  Vec3 velocity;
  bool hasStartSize = false;
  float startSize = 1;
  bool hasStartColor = false;
  Color startColor = Color::White();
  bool hasStartLifetime = false;
  float startLifetime = 1;
  void SetPosition(Vec3 p) { hasPosition = true; position = p; }
  void SetVelocity(Vec3 v) { hasVelocity = true; velocity = v; }
  void SetStartSize(float s) { hasStartSize = true; startSize = s; }
  void SetStartColor(Color c) { hasStartColor = true; startColor = c; }
  void SetStartLifetime(float l) { hasStartLifetime = true; startLifetime = l; }
};

class ParticleSystem : public RendererComponent {
  SMK_CLASS(ParticleSystem, RendererComponent)
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // Main settings. A "...Max" below 0 means the value is constant; otherwise each particle
  // picks uniformly between the value and its max.
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startLifetimeMax = -1;
  float startSpeed = 5;
  float startSpeedMax = -1;
  float startSize = 1;
  float startSizeMax = -1;
  float startRotation = 0;
  float startRotationMax = -1;
  Color startColor = Color::White();
  float gravityModifier = 0;
  float drag = 0;  // velocity lost per second, as a share
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  int randomSeed = 0;

  // Emission
  bool emissionEnabled = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

  // Shape
  bool shapeEnabled = true;
  ParticleShape shapeType = ParticleShape::Cone;
  float shapeRadius = 1;
  float shapeAngle = 25;
  float shapeArc = 360;
  Vec3 shapeBoxSize{1, 1, 1};
  Vec3 shapePosition;
  Vec3 shapeRotation;  // Euler degrees
  Vec3 shapeScale{1, 1, 1};
  Ref<Mesh> shapeMesh;
  Ref<RendererComponent> shapeMeshRenderer;

  // Over lifetime
  bool colorOverLifetimeEnabled = false;
  Color colorOverLifetimeStart = Color::White();
  Color colorOverLifetimeEnd{1, 1, 1, 0};
  bool sizeOverLifetimeEnabled = false;
  float sizeOverLifetimeStart = 1;
  float sizeOverLifetimeEnd = 0;

  // Control
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  void Emit(const EmitParams& params, int count);
  // Bindable forms (callback lists): no arguments.
  void PlayBound() { Play(); }
  void StopBound() { Stop(); }
  void EmitBound(int count) { Emit(count); }

  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isPaused() const { return paused_; }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Particle positions in world space.
  Vec3 ToWorld(Vec3 simulationPosition) const;

  // Advances emission and particles by dt seconds (the render-phase step calls it).
  void Simulate(float dt);
  // Every live system (engine-internal: the render-phase step walks it).
  static const std::vector<ParticleSystem*>& All();

  bool HasContent() const override { return !particles_.empty(); }
  bool IsTransparent() const override { return true; }
  Bounds worldBounds() const override;

  void OnEnabled() override;

 private:
  float Rand01();
  float RandRange(float a, float maxOrNegative);
  void EmitOne(const EmitParams* params);
  void SampleShape(Vec3& pos, Vec3& dir);  // in the system's local frame, or world for MeshRenderer
  void ForEachSystem(bool withChildren, void (*fn)(ParticleSystem*));

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emittingStopped_ = false;
  float time_ = 0;        // within the current cycle
  float delayLeft_ = 0;
  float emitCarry_ = 0;
  std::vector<bool> burstDone_;
  uint64_t rng_ = 0;
  bool seeded_ = false;
};

}  // namespace engine
