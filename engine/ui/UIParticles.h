#pragma once
// A simple particle effect drawn inside a canvas (a highlight behind a shop card, stars behind
// a panel). It draws where its object sits in the hierarchy like any graphic, so moving it to
// the first child of an element puts the particles behind that element's other children.
//
// While playing it emits `emissionRate` particles per second (plus `burst` at each start) from
// a random point of its own rectangle, or from the emitter constraint's position when one is
// set; each flies off in a random direction at startSpeed (canvas units per second), shrinks
// from startSize to nothing and fades out over startLifetime seconds, tinted startColor.
// Stop() ends emission and lets the live particles finish; Clear() removes them. Time is real
// time (unaffected by the game's time scale); randomness comes from the effect's own seeded
// stream so it never disturbs the game's random numbers. Particles take no touches.
#include <random>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class UIParticles : public Graphic {
  SMK_CLASS(UIParticles, Graphic)
 public:
  UIParticles();

  Ref<Texture> sprite;
  Color startColor = Color::White();
  float startSize = 20;
  float startSpeed = 60;
  float startLifetime = 1;
  float emissionRate = 20;
  int burst = 0;
  int maxParticles = 100;
  bool loop = true;
  float duration = 1;  // seconds of emission when not looping
  bool playOnAwake = true;
  Ref<Transform> emitterConstraint;
  int seed = 1;

  void Play();
  void Stop();
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (loop || elapsed_ < duration); }
  size_t particleCount() const { return particles_.size(); }
  Color GetStartColor() const { return startColor; }
  void SetStartColor(Color c) { startColor = c; }

  // Advances the simulation by dt seconds (the frame step calls it with real frame time).
  void Simulate(float dt);

  void OnEnabled() override;
  void OnFrame() override;
  void Populate(UIDrawList& out, const UIDrawContext& ctx) const override;

 private:
  struct Particle {
    Vec2 position;  // local space of this object
    Vec2 velocity;
    float age = 0, lifetime = 1, size = 1;
    Color color;
  };
  void Emit();
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool playing_ = false;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  bool seeded_ = false;
};

}  // namespace engine
