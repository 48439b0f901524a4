#pragma once
// Test hook (--hit-trace): reports, as JSON lines on standard output, what a press of the
// plain punch did, so that recorded presses can be replayed and judged headless:
//   {"hitTrace":"targets","frame":F,"parts":[{"character":..,"part":..,"x":..,"y":..},..]}
//       once, at `targetsFrame`: the screen point (pixels, origin bottom left) of the middle of
//       every standing character's body parts, where a finger would press them
//   {"hitTrace":"release","frame":F}
//   {"hitTrace":"touch","frame":F,"character":..,"part":..}   the drawn glove first overlaps a part
//   {"hitTrace":"counted","frame":F,"character":..}          the character went down (HitReceive)
//   {"hitTrace":"moved","frame":F,"part":..}                  the touched part first moved as a ragdoll
// With `stallSeconds` > 0 the frame after each release is that much longer (a device stall).
namespace engine {
class Platform;
}

namespace smackaroo {

class HitTrace {
 public:
  static void Enable(engine::Platform* platform, float stallSeconds, long targetsFrame = 45);
};

}  // namespace smackaroo
