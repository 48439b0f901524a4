#pragma once
// --stats: the renderer's frame statistics (cameras, renderers, draw calls, state changes,
// triangles, renderers drawn instanced). In a window they show in a box at the top left of the
// screen; headless, where nothing is drawn, every frame is still planned as a window would draw
// it and one JSON line of the figures is printed every second of game time.
#include <string>

namespace smackaroo {

class FrameStats {
 public:
  static void Enable(bool headless);
  // The JSON line of the last frame's figures (no newline).
  static std::string Line();
};

}  // namespace smackaroo
