#pragma once
// --screenshot-after-win: the screenshot is taken a number of real seconds after the level's
// last character went down (the win moment), whatever frame that is; the run then ends.
#include <string>

namespace engine {
class Platform;
}

namespace smackaroo {

class WinShot {
 public:
  static void Enable(engine::Platform* platform, const std::string& path, double seconds);
  // The shot was written (the run can stop).
  static bool Done();
};

}  // namespace smackaroo
