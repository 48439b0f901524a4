#pragma once
// The screen (window back buffer or the headless stand-in): size in pixels and density.
// The front end writes it; game code and cameras read it.
//
// Safe area: the part of the screen clear of notches, rounded corners and the system bars, as
// insets in pixels from each edge. A phone reports them; on the desktop --safe-area stands in.
// The 3D picture still fills the whole screen; root UI canvases lay themselves out inside the
// safe area, and banners sit at the bottom of it (BannerStrip).
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct SafeAreaInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 160.0f;
  static inline bool headless = true;
  static inline SafeAreaInsets safeAreaInsets;

  // The safe area in pixels, origin bottom-left; insets wider than the screen leave an empty
  // rectangle at the clamped place, never a negative one.
  static Rect safeArea() {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float x0 = std::clamp(static_cast<float>(safeAreaInsets.left), 0.0f, w);
    const float y0 = std::clamp(static_cast<float>(safeAreaInsets.bottom), 0.0f, h);
    const float x1 = std::clamp(w - static_cast<float>(safeAreaInsets.right), x0, w);
    const float y1 = std::clamp(h - static_cast<float>(safeAreaInsets.top), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The strip a bottom banner takes: the safe area's width, `fraction` of the screen's height,
  // standing on the safe area's bottom edge.
  static Rect BannerStrip(float fraction) {
    Rect s = safeArea();
    return {s.x, s.y, s.width, std::min(s.height, fraction * static_cast<float>(height))};
  }
  // The top of that strip as a fraction of the screen's height (a camera's viewport bottom).
  static float BannerStripTop(float fraction) {
    Rect b = BannerStrip(fraction);
    return height > 0 ? (b.y + b.height) / static_cast<float>(height) : fraction;
  }
};

}  // namespace engine
