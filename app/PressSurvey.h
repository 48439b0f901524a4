#pragma once
// Test hook (--press-survey, with --level and the plain punch): does a press on a character
// that shows take that character down, wherever on the character it lands?
//
// The level is built, and after `settleFrames` the survey looks at the picture on a grid of
// points `spacing` pixels apart: a point is a body point of a standing character when the first
// thing drawn there is one of that character's meshes (not its name bubble nor a sign over it,
// not behind a button or the weapon, and at or above the aim floor). Then, for each body point
// in turn, the level is built again from its template, the same frames later the finger presses
// there, holds `holdFrames` and lifts, and the survey watches whether the pressed character goes
// down before the arm is back. Each press is one JSON line on standard output:
//   {"pressSurvey":"press","level":..,"x":..,"y":..,"character":..,"counted":true|false,
//    "waiting":true|false,"aimedAt":"<what the punch's aiming ray met first>","down":[..]}
// (x and y in pixels from the top left, y as a picture viewer shows it), then one summary
//   {"pressSurvey":"level","level":..,"presses":N,"counted":C,"waiting":W,"belowFloor":B,...}
// and the run ends. A waiting character (its queue gate still closed) cannot be hit by design:
// its presses are reported apart from the others.
#include <string>

namespace engine {
class Platform;
}

namespace smackaroo {

class PressSurvey {
 public:
  struct Settings {
    std::string level;  // the level template's name (NewLevels/...)
    int spacing = 16;
    int settleFrames = 60;
    int holdFrames = 24;
    int watchFrames = 120;
  };
  static void Enable(engine::Platform* platform, const Settings& settings);
};

}  // namespace smackaroo
