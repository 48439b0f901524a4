#pragma once
// The automatic player's run over the level sequence, as a player working through it would:
// at each new level it equips the weapon the level is made for (Resources/LevelWeapons.json,
// written by the level author) once that weapon has unlocked at the current level count; on a
// level made for several weapons it takes the next unlocked one each time round the sequence.
// It counts the characters each weapon takes down (the weapon in hand at each take-down), and
// those taken down while another weapon than the one the level was shown with was in hand;
// it reports by name a level it could not finish
// in 60 s of game time with who is still standing (and then moves on), and logs a summary at
// the end of the run.
#include <functional>
#include <string>
#include <vector>

namespace smackaroo {

class AutoPlaySequence {
 public:
  // Whether the weapons follow the levels (off with --weapon or --autoplay-weapons).
  static void FollowLevels(bool on);
  // A new level is shown.
  static void LevelShown(const std::string& levelName);
  // Every frame: the level being played, whether it is complete and who still stands.
  static void Frame(const std::string& levelName, bool done, const std::function<std::vector<std::string>()>& standing);
  static void Finish();
  static void Reset();
};

}  // namespace smackaroo
