#pragma once
// --stats: frames per second, where a frame's CPU time goes (the game's logic, the physics
// step, drawing) and the renderer's frame statistics (cameras, renderers, draw calls, state
// changes, triangles, renderers drawn instanced). In a window they show in a box at the bottom
// left of the screen; headless, where nothing is drawn, every frame is still planned as a window
// would draw it and one JSON line of the figures is printed every second of game time.
//
// Times are averages over the last 30 frames, measured on the steady clock; frames per second
// count real (wall-clock) time, so a headless run shows how fast it runs, not its fixed 60.
#include <string>

namespace smackaroo {

class FrameStats {
 public:
  static void Enable(bool headless);
  // The JSON line of the last frame's figures (no newline).
  static std::string Line();
};

}  // namespace smackaroo
