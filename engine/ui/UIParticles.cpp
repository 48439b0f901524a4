/*
 * Simulates particles in the object's local space and draws each as a quad. Play resets the clock
 * and emits the burst; Simulate then ages and moves the live particles, removes the finished ones
 * and emits new ones while playing. Populate only reads the list, deriving size and fade from each
 * particle's age.
 */
#include "engine/ui/UIParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

SMK_REGISTER(UIParticles, "Engine.UI.UIParticles") {
  SMK_FIELD(sprite);
  SMK_FIELD(startColor);
  SMK_FIELD(startSize);
  SMK_FIELD(startSpeed);
  SMK_FIELD(startLifetime);
  SMK_FIELD(emissionRate);
  SMK_FIELD(burst);
  SMK_FIELD(maxParticles);
  SMK_FIELD(loop);
  SMK_FIELD(duration);
  SMK_FIELD(playOnAwake);
  SMK_FIELD(emitterConstraint);
  SMK_FIELD(seed);
  SMK_METHOD(Play);
  SMK_METHOD(Stop);
  SMK_METHOD(Clear);
}

UIParticles::UIParticles() { raycastTarget = false; }

void UIParticles::Play() {
  // Seeded on the first Play only, so a replay continues the random stream instead of repeating
  // the same pattern.
  if (!seeded_) {
    rng_.seed(static_cast<uint32_t>(seed));
    seeded_ = true;
  }
  // Room for the most particles at once, so an effect that runs never grows its list mid-play.
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  playing_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
  for (int i = 0; i < burst; ++i) Emit();
}

void UIParticles::Stop() { playing_ = false; }

void UIParticles::Clear() { particles_.clear(); }

void UIParticles::OnEnabled() {
  if (playOnAwake && !playing_) Play();
}

void UIParticles::OnFrame() { Simulate(Time::unscaledDeltaTime); }

void UIParticles::Emit() {
  RectTransform* rt = rectTransform();
  // At the limit the particle is dropped, not postponed: Simulate has already taken it off the
  // debt.
  if (!rt || static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  Particle p;
  if (Transform* at = emitterConstraint.get()) {
    Vec3 w = at->position();
    // Converted to local space once, at birth, so later moves of the constraint affect only new
    // particles.
    p.position = rt->WorldToLocal({w.x, w.y});
  } else {
    Rect r = rt->rect();
    p.position = {r.x + u(rng_) * r.width, r.y + u(rng_) * r.height};
  }
  float a = u(rng_) * 2 * kPi;
  p.velocity = {std::cos(a) * startSpeed, std::sin(a) * startSpeed};
  // Varies the lifetime between 0.7 and 1.3 times startLifetime. The floor of 0.01 keeps Populate
  // from dividing by zero.
  p.lifetime = std::max(0.01f, startLifetime * (0.7f + 0.6f * u(rng_)));
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void UIParticles::Simulate(float dt) {
  if (dt < 0) dt = 0;
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Runs even when stopped, so the remaining particles still finish.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  elapsed_ += dt;
  if (!loop && elapsed_ >= duration) {
    playing_ = false;
    return;
  }
  // Carries fractions over between frames: at 20 per second and 0.016 s a frame adds 0.32, so the
  // fourth reaches 1.28, emits one particle and keeps 0.28.
  emitDebt_ += emissionRate * dt;
  while (emitDebt_ >= 1) {
    emitDebt_ -= 1;
    Emit();
  }
}

void UIParticles::Populate(UIDrawList& out, const UIDrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  if (!rt || particles_.empty()) return;
  out.SetState(sprite.get(), ctx);
  const Mat4& m = rt->localToWorldMatrix();
  Color tint = DrawColor(ctx);
  for (const Particle& p : particles_) {
    // Falls from 1 at birth towards 0 and scales both size and alpha: at age 0.25 of lifetime 1 it
    // is 0.75, so a size of 20 is drawn 15 wide.
    float life = 1 - p.age / p.lifetime;
    float half = p.size * 0.5f * life;
    if (half <= 0) continue;
    Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * life};
    auto v = [&](float dx, float dy, float u, float w) {
      Vec3 s = m.MultiplyPoint3x4({p.position.x + dx, p.position.y + dy, 0});
      return UIVertex{{s.x, s.y}, {u, w}, c};
    };
    out.AddQuad(v(-half, -half, 0, 0), v(-half, half, 0, 1), v(half, half, 1, 1), v(half, -half, 1, 0));
  }
}

}  // namespace engine
