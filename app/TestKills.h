#pragma once
// Test hook (--test-kills): stands in for the player until ragdoll characters can be knocked
// down. Every `interval` seconds it announces one more character of the current level as
// taken down (GameEvents::HitReceive), until the level's PuppetCountManager has counted them
// all; the level flow then completes the level exactly as after real kills.
namespace smackaroo {

class TestKills {
 public:
  // Registers the driver in the frame loop (once).
  static void Enable(float interval = 0.25f);
  static int KillsSent();
};

}  // namespace smackaroo
