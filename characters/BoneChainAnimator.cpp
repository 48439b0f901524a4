/*
 * Records the rest rotations once, then advances one shared phase each frame and derives every
 * bone's rotation from it.
 */
#include "characters/BoneChainAnimator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

void BoneChainAnimator::OnCreated() {
  if (bones.empty()) {
    for (engine::Transform* t = transform(); t->childCount() > 0;) {
      t = t->GetChild(0);
      bones.emplace_back(t);
    }
  }
  rest_.clear();
  // An empty reference still gets an entry, so that rest_ and bones keep matching indices.
  for (const auto& b : bones) rest_.push_back(b ? b->localRotation() : engine::Quat::Identity());
}

void BoneChainAnimator::OnFrame() {
  constexpr float kTwoPi = 6.2831853f;
  phase_ += engine::Time::deltaTime * frequency * kTwoPi;
  // Wrapping keeps the float precise. Just past 1000 turns the slower sway has made 600 whole
  // turns, so neither wave jumps.
  if (phase_ > 1000 * kTwoPi) phase_ = std::fmod(phase_, kTwoPi);
  for (size_t i = 0; i < bones.size() && i < rest_.size(); ++i) {
    engine::Transform* b = bones[i].get();
    if (!b) continue;
    float lag = phaseLag * static_cast<float>(i);
    // With the defaults, bone 2 swings up to 12 × (1 + 0.35 × 2) = 20.4 degrees.
    float scale = amplitude * (1 + growth * static_cast<float>(i));
    engine::Quat sway = engine::Quat::AngleAxis(std::sin(phase_ - lag) * scale, axis) *
                        engine::Quat::AngleAxis(std::sin(0.6f * phase_ - lag) * 0.5f * scale, sideAxis);
    // Built from the rest rotation and not the current one, so the sway does not accumulate.
    b->SetLocalRotation(rest_[i] * sway);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::BoneChainAnimator;

SMK_REGISTER(BoneChainAnimator, "Torvik.Smackaroo.Scripts.Components.BoneChainAnimator") {
  SMK_FIELD(bones);
  SMK_FIELD(amplitude);
  SMK_FIELD(growth);
  SMK_FIELD(frequency);
  SMK_FIELD(phaseLag);
  SMK_FIELD(axis);
  SMK_FIELD(sideAxis);
}
