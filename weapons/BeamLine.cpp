/*
 * Lays evenly spaced points in world space and shifts the inner ones with a xorshift generator
 * whose state carries over between frames, so the shape keeps changing.
 */
#include "weapons/BeamLine.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

float BeamLine::NextJitter() {
  // Its own small stream: the crackle must not move the game's random sequence.
  _seed ^= _seed << 13;
  _seed ^= _seed >> 17;
  _seed ^= _seed << 5;
  // Maps the remainder to the range -jitter to +jitter: 0 gives -jitter, 10000 gives 0 and 20000
  // gives +jitter.
  return jitter * (static_cast<float>(_seed % 20001) / 10000.0f - 1.0f);
}

void BeamLine::OnLateFrame() {
  engine::LineRenderer* l = line ? line.get() : GetComponent<engine::LineRenderer>();
  if (!l || !l->enabled() || !from || !to) return;
  const engine::Vec3 a = from->position(), b = to->position();
  // At least one segment, or the division by n below would be by zero; 10 segments make 11 points.
  const int n = std::max(1, segments);
  l->useWorldSpace = true;
  l->SetPositionCount(n + 1);
  for (int i = 0; i <= n; ++i) {
    engine::Vec3 p = a + (b - a) * (static_cast<float>(i) / n);
    if (i > 0 && i < n)
      p += engine::Vec3{NextJitter(), NextJitter(), NextJitter()};
    l->SetPosition(i, p);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::BeamLine;
SMK_REGISTER(BeamLine, "Torvik.Smackaroo.Scripts.Components.BeamLine") {
  SMK_FIELD(line);
  SMK_FIELD(from);
  SMK_FIELD(to);
  SMK_FIELD(segments);
  SMK_FIELD(jitter);
}
