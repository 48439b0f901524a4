#pragma once
// --screenshot-after-win: the screenshot is taken a number of real seconds after a level's
// last character went down (the win moment), whatever frame that is; the run then ends. The win
// is the first one from frame `fromFrame` on (0: the first of the run).
//
// At the shot it logs how many of the level's fallen characters the level camera has in the
// picture ("WinShot: 3 of 3 fallen characters in the picture"), and each one that is not wholly
// in it with the share of its body parts that are, so a contact sheet can be checked by more
// than the eye.
#include <cstdint>
#include <string>

namespace engine {
class Platform;
}

namespace smackaroo {

class WinShot {
 public:
  static void Enable(engine::Platform* platform, const std::string& path, double seconds, int64_t fromFrame = 0);
  // The shot was written (the run can stop).
  static bool Done();
};

}  // namespace smackaroo
