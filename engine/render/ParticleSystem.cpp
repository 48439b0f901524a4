/*
 * Simulates particles on the CPU. Play and Stop only set flags and clocks; Simulate turns elapsed
 * time into Emit calls, then ages, moves and drops particles. Each new particle goes through
 * EmitOne, which asks SampleShape for a point and direction in the system's local frame and
 * converts them when particles live in world space. Random values come from one generator per
 * system, so adding, removing or reordering draws changes the effect a given seed produces.
 */
#include "engine/core/Scratch.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

SMK_REGISTER(ParticleBurst, "Engine.ParticleBurst") {
  SMK_FIELD(time);
  SMK_FIELD(count);
}

SMK_REGISTER(ParticleSystem, "Engine.ParticleSystem") {
  SMK_FIELD(duration);
  SMK_FIELD(loop);
  SMK_FIELD(playOnAwake);
  SMK_FIELD(startDelay);
  SMK_FIELD(startLifetime);
  SMK_FIELD(startLifetimeMax);
  SMK_FIELD(startSpeed);
  SMK_FIELD(startSpeedMax);
  SMK_FIELD(startSize);
  SMK_FIELD(startSizeMax);
  SMK_FIELD(startRotation);
  SMK_FIELD(startRotationMax);
  SMK_FIELD(startColor);
  SMK_FIELD(gravityModifier);
  SMK_FIELD(drag);
  SMK_FIELD(simulationSpace);
  SMK_FIELD(simulationSpeed);
  SMK_FIELD(useUnscaledTime);
  SMK_FIELD(maxParticles);
  SMK_FIELD(randomSeed);
  SMK_FIELD(emissionEnabled);
  SMK_FIELD(rateOverTime);
  SMK_FIELD(bursts);
  SMK_FIELD(shapeEnabled);
  SMK_FIELD(shapeType);
  SMK_FIELD(shapeRadius);
  SMK_FIELD(shapeAngle);
  SMK_FIELD(shapeArc);
  SMK_FIELD(shapeBoxSize);
  SMK_FIELD(shapePosition);
  SMK_FIELD(shapeRotation);
  SMK_FIELD(shapeScale);
  SMK_FIELD(shapeMesh);
  SMK_FIELD(shapeMeshRenderer);
  SMK_FIELD(colorOverLifetimeEnabled);
  SMK_FIELD(colorOverLifetimeStart);
  SMK_FIELD(colorOverLifetimeEnd);
  SMK_FIELD(sizeOverLifetimeEnabled);
  SMK_FIELD(sizeOverLifetimeStart);
  SMK_FIELD(sizeOverLifetimeEnd);
  r.Method("Play", &ParticleSystem::PlayBound);
  r.Method("Stop", &ParticleSystem::StopBound);
  r.Method("Emit", &ParticleSystem::EmitBound);
}

namespace {
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> v;
  return v;
}
uint64_t& SeedCounter() {
  static uint64_t n = 0;
  return n;
}
// Automatic seeds start over when the World runs its reset hooks, so systems that draw in the same
// order get the same seeds again.
[[maybe_unused]] const bool kSeedReset = (World::Get().AddResetHook([] { SeedCounter() = 0; }), true);

constexpr Vec3 kGravity{0, -9.81f, 0};
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

// The registry holds plain pointers, so the constructor and destructor must stay paired; a missed
// removal would leave All() returning a dangling pointer.
ParticleSystem::ParticleSystem() {
  Renderer::EnsureRegistered();
  Registry().push_back(this);
}

ParticleSystem::~ParticleSystem() {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float ParticleSystem::Rand01() {
  // Seeding waits for the first draw, so a randomSeed set after construction still counts, while a
  // change after that draw has no effect. Zero means the next number from the shared counter.
  if (!seeded_) {
    uint64_t s = randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) : ++SeedCounter();
    rng_ = s * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    seeded_ = true;
  }
  // splitmix64
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to 16777215/16777216 and
  // never reaches 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// A negative maximum means a fixed value, and then no random number is used up. Otherwise
// RandRange(2, 5) with a draw of 0.5 gives 3.5.
float ParticleSystem::RandRange(float a, float maxOrNegative) {
  if (maxOrNegative < 0) return a;
  return a + (maxOrNegative - a) * Rand01();
}

void ParticleSystem::OnEnabled() {
  if (playOnAwake) Play(false);
}

// Handles this system first, then those found below it. The search also returns this one, hence
// the check that keeps fn from running on it twice. fn is a plain function pointer, so the lambdas
// passed here cannot capture anything.
void ParticleSystem::ForEachSystem(bool withChildren, void (*fn)(ParticleSystem*)) {
  fn(this);
  if (!withChildren || !sceneObject()) return;
  static Scratch<ParticleSystem*> kept;  // effects are played on every hit
  ScratchLease<ParticleSystem*> all(kept);
  sceneObject()->GetComponentsInChildren(*all, true);
  for (ParticleSystem* p : *all)
    if (p != this) fn(p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem* p) {
    // Resuming from a pause keeps the clock, the emission carry and the burst flags, so the cycle
    // goes on where it stood.
    if (p->paused_) {
      p->paused_ = false;
      p->playing_ = true;
      return;
    }
    // Only a system that is stopped or has run out its one-shot duration starts over; Play on one
    // in mid-cycle changes nothing. Particles still alive from the earlier run are kept.
    if (!p->playing_ || p->emittingStopped_ || (!p->loop && p->time_ >= p->duration)) {
      p->time_ = 0;
      p->emitCarry_ = 0;
      p->delayLeft_ = std::max(0.0f, p->startDelay);
      p->burstDone_.assign(p->bursts.size(), false);
    }
    p->playing_ = true;
    p->emittingStopped_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (behavior == ParticleStopBehavior::StopEmittingAndClear)
    ForEachSystem(withChildren, [](ParticleSystem* p) {
      p->playing_ = false;
      p->paused_ = false;
      p->emittingStopped_ = true;
      p->particles_.clear();
    });
  else
    ForEachSystem(withChildren, [](ParticleSystem* p) {
      // Living particles stay in the list. Simulate tests these flags only for emission, so they
      // keep moving until their lifetime ends.
      p->playing_ = false;
      p->paused_ = false;
      p->emittingStopped_ = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem* p) {
    if (p->playing_) p->paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem* p) { p->particles_.clear(); });
}

// Tells whether the emission clock may run, not whether particles appear: it is also true during
// the start delay and with emissionEnabled off.
bool ParticleSystem::isEmitting() const {
  return playing_ && !paused_ && !emittingStopped_ && (loop || time_ < duration);
}

// Works on a stopped system too, since EmitOne does not look at the play state. A count of zero or
// less emits nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count; ++i) EmitOne(&params);
}

// World-space particles are stored in world coordinates already; transforming them again would
// shift them.
Vec3 ParticleSystem::ToWorld(Vec3 p) const {
  if (simulationSpace == ParticleSimulationSpace::World || !transform()) return p;
  return transform()->localToWorldMatrix().MultiplyPoint3x4(p);
}

// Returns a point and a unit direction in the system's local frame. With the shape disabled that
// is the origin, facing +z.
void ParticleSystem::SampleShape(Vec3& pos, Vec3& dir) {
  pos = {};
  dir = {0, 0, 1};
  if (!shapeEnabled) return;
  auto randomUnit = [&] {
    // Draws points in a cube and keeps those inside the unit ball, because normalising the corner
    // points too would crowd directions towards the corners. Points very near the centre are
    // refused, as dividing by their length is unstable. About half the tries succeed, so the
    // fallback after 16 is very rare.
    for (int tries = 0; tries < 16; ++tries) {
      Vec3 v{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
      float l = v.SqrLength();
      if (l > 1e-4f && l <= 1) return v / std::sqrt(l);
    }
    return Vec3{0, 0, 1};
  };
  switch (shapeType) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      Vec3 d = randomUnit();
      if (shapeType == ParticleShape::Hemisphere) d.z = std::fabs(d.z);
      // The cube root spreads points evenly through the volume: the inner half of the radius holds
      // 1/8 of it, and a draw of 0.125 gives 0.5.
      float r = shapeRadius * std::cbrt(Rand01());
      pos = d * r;
      dir = d;
      break;
    }
    case ParticleShape::Cone: {
      // The square root does the same for a disc: a quarter of the area lies within half the
      // radius, and a draw of 0.25 gives 0.5.
      float a = Rand01() * 2 * kPi, r = std::sqrt(Rand01());
      Vec2 disc{std::cos(a) * r, std::sin(a) * r};
      pos = {disc.x * shapeRadius, disc.y * shapeRadius, 0};
      // The tilt grows from the axis to the rim. At 45 degrees t is 1, so a rim particle leaves at
      // 45 degrees and a central one straight along +z. The clamp keeps the tangent finite.
      float t = std::tan(Clamp(shapeAngle, 0.0f, 89.9f) * kDeg2Rad);
      dir = Vec3{disc.x * t, disc.y * t, 1}.Normalized();
      break;
    }
    case ParticleShape::Circle: {
      float arc = Clamp(shapeArc, 0.0f, 360.0f) * kDeg2Rad;
      float a = Rand01() * arc, r = std::sqrt(Rand01());
      Vec3 d{std::cos(a), std::sin(a), 0};
      pos = d * (r * shapeRadius);
      dir = d;
      break;
    }
    case ParticleShape::Box:
      // Direction keeps its default, so a box emits along its local +z.
      pos = {(Rand01() - 0.5f) * shapeBoxSize.x, (Rand01() - 0.5f) * shapeBoxSize.y, (Rand01() - 0.5f) * shapeBoxSize.z};
      break;
    case ParticleShape::Mesh:
    case ParticleShape::MeshRenderer: {
      // Surface point: a triangle picked by area, a uniform point on it, along its normal.
      // Kept from one emission to the next (a glow emits from a body many times a second).
      static Scratch<Vec3> vertScratch, normScratch;
      static Scratch<uint32_t> triScratch;
      static Scratch<float> areaScratch;
      ScratchLease<Vec3> vertLease(vertScratch), normLease(normScratch);
      ScratchLease<uint32_t> triLease(triScratch);
      ScratchLease<float> areaLease(areaScratch);
      std::vector<Vec3>& verts = *vertLease;
      std::vector<Vec3>& norms = *normLease;
      std::vector<uint32_t>& tris = *triLease;
      auto allTriangles = [&](const Mesh& m) {
        for (int s = 0; s < m.subMeshCount(); ++s) tris.insert(tris.end(), m.GetTriangles(s).begin(), m.GetTriangles(s).end());
      };
      bool world = false;
      if (shapeType == ParticleShape::Mesh) {
        if (Mesh* m = shapeMesh.get()) {
          verts.assign(m->vertices.begin(), m->vertices.end());
          norms.assign(m->normals.begin(), m->normals.end());
          allTriangles(*m);
        }
      } else if (RendererComponent* r = shapeMeshRenderer.get()) {
        if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
          sk->ComputeSkinned(verts, norms);
          if (sk->mesh()) allTriangles(*sk->mesh());
          world = true;
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->mesh() && mr->transform()) {
          const Mat4& m = mr->transform()->localToWorldMatrix();
          for (auto& v : mr->mesh()->vertices) verts.push_back(m.MultiplyPoint3x4(v));
          for (auto& n : mr->mesh()->normals) norms.push_back(m.MultiplyVector(n).Normalized());
          allTriangles(*mr->mesh());
          world = true;
        }
      }
      // Without a triangle the default point and direction remain, and the emitter acts as a point
      // at its shape offset.
      if (tris.size() < 3) break;
      size_t triCount = tris.size() / 3;
      std::vector<float>& area = *areaLease;
      area.resize(triCount);
      float total = 0;
      // Builds running totals so that a larger triangle covers a wider span. The cross product is
      // twice the area, which cancels out because pick is scaled by the same total. Values 1 and 3
      // give totals 1 and 4; a pick of 2.5 lands in the second triangle.
      for (size_t i = 0; i < triCount; ++i) {
        Vec3 a = verts[tris[i * 3]], b = verts[tris[i * 3 + 1]], c = verts[tris[i * 3 + 2]];
        total += Vec3::Cross(b - a, c - a).Length();
        area[i] = total;
      }
      float pick = Rand01() * total;
      size_t ti = static_cast<size_t>(std::lower_bound(area.begin(), area.end(), pick) - area.begin());
      ti = std::min(ti, triCount - 1);
      float u = Rand01(), v = Rand01();
      // Folds the far half of the parallelogram back onto the triangle: (0.8, 0.7) becomes (0.2,
      // 0.3). This keeps the spread even without another draw.
      if (u + v > 1) {
        u = 1 - u;
        v = 1 - v;
      }
      uint32_t ia = tris[ti * 3], ib = tris[ti * 3 + 1], ic = tris[ti * 3 + 2];
      pos = verts[ia] + (verts[ib] - verts[ia]) * u + (verts[ic] - verts[ia]) * v;
      // Vertex normals are used only if there is one per vertex; otherwise the face normal stands
      // in. The sum ignores u and v, so the direction is the same all over a triangle.
      Vec3 n = norms.size() == verts.size() ? (norms[ia] + norms[ib] + norms[ic]).Normalized()
                                            : Vec3::Cross(verts[ib] - verts[ia], verts[ic] - verts[ia]).Normalized();
      dir = n.SqrLength() > 0 ? n : Vec3{0, 1, 0};
      if (world) {
        // Callers expect the local frame: undo the system's transform (shape offsets skipped).
        if (transform()) {
          Mat4 inv = transform()->worldToLocalMatrix();
          pos = inv.MultiplyPoint3x4(pos);
          dir = inv.MultiplyVector(dir).Normalized();
        }
        return;
      }
      break;
    }
  }
  // Scale comes first, then rotation, then the offset, so shapePosition is not itself scaled or
  // turned. The direction takes no offset and is normalised again because scaling changes its
  // length.
  Quat q = Quat::Euler(shapeRotation);
  pos = q * Vec3::Scale(pos, shapeScale) + shapePosition;
  dir = (q * Vec3::Scale(dir, shapeScale)).Normalized();
}

void ParticleSystem::EmitOne(const EmitParams* params) {
  // At the limit new particles are dropped and old ones stay. This happens before any random draw.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Particle p;
  Vec3 localPos, localDir;
  // Sampled even when params replace both results, so such an override does not shift the random
  // sequence.
  SampleShape(localPos, localDir);
  float speed = RandRange(startSpeed, startSpeedMax);
  Vec3 vel = localDir * speed;
  Vec3 pos = localPos;
  if (simulationSpace == ParticleSimulationSpace::World && transform()) {
    // The position goes through the full matrix but the velocity only through the rotation, so the
    // object's scale moves the starting point without changing the speed.
    const Mat4& m = transform()->localToWorldMatrix();
    pos = m.MultiplyPoint3x4(localPos);
    vel = transform()->rotation() * vel;
  }
  // Overrides are taken as they are, in simulation space: world coordinates for a world-space
  // system, local ones otherwise.
  if (params && params->hasPosition) pos = params->position;
  if (params && params->hasVelocity) vel = params->velocity;
  p.position = pos;
  p.velocity = vel;
  // The floor keeps the lifetime above zero, because Simulate divides the age by it.
  p.lifetime = std::max(1e-3f, params && params->hasStartLifetime ? params->startLifetime
                                                                 : RandRange(startLifetime, startLifetimeMax));
  p.startSize = params && params->hasStartSize ? params->startSize : RandRange(startSize, startSizeMax);
  p.startColor = params && params->hasStartColor ? params->startColor : startColor;
  p.rotation = RandRange(startRotation, startRotationMax);
  // Size and colour get their age-zero values here, so they are right even before the next
  // Simulate.
  p.size = p.startSize * (sizeOverLifetimeEnabled ? sizeOverLifetimeStart : 1.0f);
  p.currentColor = p.startColor;
  if (colorOverLifetimeEnabled) {
    Color k = colorOverLifetimeStart;
    p.currentColor = {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b, p.startColor.a * k.a};
  }
  // Room for a burst at once, rather than growing a few times through the first one.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::min(std::max(0, maxParticles), 64)));
  particles_.push_back(p);
}

// Emission runs before movement, so a particle born in this call is also aged and moved by the
// whole dt. A negative simulationSpeed counts as zero and freezes everything.
void ParticleSystem::Simulate(float dt) {
  if (paused_) return;
  dt *= std::max(0.0f, simulationSpeed);
  if (dt <= 0) return;

  // Emission
  if (playing_ && !emittingStopped_) {
    float remaining = dt;
    // The delay uses up only its share of the step: with 0.05 left and a dt of 0.08, emission
    // still gets 0.03.
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, remaining);
      delayLeft_ -= used;
      remaining -= used;
    }
    // A change in the number of bursts resets the flags. Bursts already passed in this cycle still
    // do not fire again, because their time lies before t0.
    if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), false);
    while (remaining > 0) {
      if (duration <= 0) {  // no cycle to speak of: emit at the rate, bursts never come
        if (emissionEnabled) {
          emitCarry_ += rateOverTime * remaining;
          int n = static_cast<int>(emitCarry_);
          emitCarry_ -= static_cast<float>(n);
          Emit(n);
        }
        break;
      }
      if (!loop && time_ >= duration) break;
      // A step never crosses the end of a cycle. With duration 1, time 0.9 and dt 0.3, a looping
      // system takes steps of 0.1 and 0.2, with the burst flags cleared in between.
      float step = std::min(remaining, duration - time_);
      float t0 = time_, t1 = time_ + step;
      bool cycleEnds = t1 >= duration;
      if (emissionEnabled) {
        // The fraction is carried over so that low rates survive short frames: rate 10 over 0.25
        // gives 2.5, so two are emitted now and 0.5 waits.
        emitCarry_ += rateOverTime * step;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        for (size_t i = 0; i < bursts.size(); ++i) {
          float bt = bursts[i].time;
          // The window excludes t1, so a burst on the border of two steps fires in the later one.
          // The last step of a cycle includes its end, since no later step would reach it.
          if (!burstDone_[i] && bt >= t0 && (bt < t1 || (cycleEnds && bt <= duration))) {
            burstDone_[i] = true;
            Emit(bursts[i].count);
          }
        }
      }
      remaining -= step;
      time_ = t1;
      if (cycleEnds) {
        if (!loop) {
          // Pinned to the exact duration, which isEmitting, Play and the finish test below compare
          // against.
          time_ = duration;
          break;
        }
        time_ = 0;
        burstDone_.assign(bursts.size(), false);
      }
    }
  }

  // Particles
  Vec3 g = kGravity * gravityModifier;
  // Local particles turn with the object, so gravity is turned the opposite way to keep pulling
  // down in the world.
  if (simulationSpace == ParticleSimulationSpace::Local && transform()) g = transform()->rotation().Inverse() * g;
  // Drag 2 with dt 0.1 keeps 0.8 of the velocity. The clamp makes strong drag or a long step stop
  // a particle instead of reversing it.
  float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
  // Survivors are packed towards the front in their old order. w never passes i, so no unread
  // particle is overwritten.
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity is updated before position, so the move already includes this step's gravity and
    // drag.
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    float t = Clamp01(p.age / p.lifetime);
    p.size = p.startSize * (sizeOverLifetimeEnabled ? Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t) : 1.0f);
    if (colorOverLifetimeEnabled) {
      Color k = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
      p.currentColor = {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b, p.startColor.a * k.a};
    } else {
      p.currentColor = p.startColor;
    }
    particles_[w++] = p;
  }
  particles_.resize(w);

  // A finished one-shot system stops playing once its last particle is gone.
  if (playing_ && !loop && time_ >= duration && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::worldBounds() const {
  if (particles_.empty()) return RendererComponent::worldBounds();
  Vec3 lo = ToWorld(particles_[0].position), hi = lo;
  float big = 0;
  for (const Particle& p : particles_) {
    Vec3 w = ToWorld(p.position);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    big = std::max(big, p.size);
  }
  Vec3 pad{big, big, big};
  // Half the largest particle size is added on each side, since positions are only centres: x from
  // 0 to 4 with size 1 gives centre 2 and extent 2.5.
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + pad * 0.5f};
}

}  // namespace engine
