#pragma once
// Hit particles, the acid-dripping effect and the feel of a hit. One per game scene; `Instance`
// is the current one.
//
// The two hit particle systems live in the scene and are reused for every hit: each hit moves
// one of them to the hit point and plays it (a character hit and a ground hit in the same
// frame play both, each at its own point; two hits of one kind in a frame leave that system
// at the later point). The acid effect is a template copied per use.
//
// The feel of a hit on a body part (OnBodyHit, called by the part before its character goes
// down, so everything that reacts to the takedown in the same frame sees the force):
//   force level  the hit's impulse over kReferenceImpulse (a punch's push), within [0.5, 3];
//                ForceLevel() reads the strongest of this frame, 1 when there was none. The
//                character-hit particles of this frame emit more the harder the hit, and the
//                camera shake grows with it.
//   flash        the part's own meshes show `hitFlashMaterial` for `flashSeconds` of real time;
//                a mesh whose material was changed meanwhile (ice, acid) keeps the new one.
//   hit-stop     a takedown, or a hit of level kStrongLevel or more, runs the game at
//                `hitStopScale` for `hitStopSeconds` of real time (a few frames), at most once
//                per kHitStopGap. It is counted in real frame time, so the level flow's
//                real-time delays keep their length and a headless run (fixed frame time)
//                repeats exactly. A time scale that someone else changed during the stop is
//                left alone when it ends.
// A miss (ShowMissAt) plays the ground-hit particles where the shot met the stage and leaves a
// small mark there that shrinks away.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class EffectsManager : public engine::Behaviour {
  SMK_CLASS(EffectsManager, engine::Behaviour)
 public:
  static inline engine::Ref<EffectsManager> Instance;

  engine::Ref<engine::ParticleSystem> groundHitParticles;
  engine::Ref<engine::ParticleSystem> hitParticlesPrefab;
  engine::Ref<engine::ParticleSystem> acidDrippingVfx;  // template, copied per use
  engine::Ref<engine::Material> hitFlashMaterial;
  engine::Ref<engine::SceneObject> missMarkPrefab;  // template, copied per miss
  float flashSeconds = 0.08f;
  float hitStopSeconds = 0.07f;
  float hitStopScale = 0.05f;
  float missMarkSeconds = 1.2f;

  static constexpr float kReferenceImpulse = 50;
  static constexpr float kStrongLevel = 2;
  static constexpr float kHitStopGap = 0.25f;  // real seconds from the end of one stop

  void OnCreated() override { Instance = this; }
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  // Handler of HitPointReceive: the character-hit particles when isForEnemyHit, else the
  // ground-hit ones, moved to `point` and played.
  void PlayAppropriateParticles(engine::Vec3 point, bool isForEnemyHit);
  // A copy of the acid effect hanging on `pos` (placed at its world position); the caller plays
  // it and it goes with the object it hangs on. Null without a template or a place.
  engine::ParticleSystem* SpawnAcidDrippingVfxAt(engine::Transform* pos);

  // A body part was struck with `impulse`; `meshes` are the part's own; `takesDown` when the
  // hit knocks a standing character down.
  void OnBodyHit(const std::vector<engine::RendererComponent*>& meshes, float impulse, bool takesDown);
  float ForceLevel() const;
  static float LevelOf(float impulse);
  bool IsHitStopping() const { return _stopLeft > 0; }
  // A shot that reached only the stage: a puff and a mark at `point`, facing `normal`.
  void ShowMissAt(engine::Vec3 point, engine::Vec3 normal);

 private:
  struct Flash {
    engine::Ref<engine::RendererComponent> renderer;
    std::vector<engine::Ref<engine::Material>> materials;  // what it showed before
    float until = 0;
  };
  void StartHitStop();
  void EndHitStop();
  void EndFlash(Flash& flash);

  std::vector<Flash> _flashes;
  float _hitLevel = 1;
  int64_t _hitFrame = -1;
  float _stopLeft = 0;
  float _stopScale = 1;       // the time scale the stop set
  float _scaleBefore = 1;     // and the one it found
  float _nextStopAt = -1e9f;  // real time
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
