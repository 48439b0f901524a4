#pragma once
// The screen (window back buffer or the headless stand-in): size in pixels and density.
// The front end writes it; game code and cameras read it.
namespace engine {

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 160.0f;
  static inline bool headless = true;
};

}  // namespace engine
