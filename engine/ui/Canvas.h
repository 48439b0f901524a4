#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D cameras.
//
// The canvas drives its own rect transform: it covers the screen's safe area (the whole screen
// with ignoreSafeArea, for pictures meant to reach under a notch), its world position is that
// area's centre and its scale is the canvas scale, so every element below it has its world
// position in screen pixels (origin bottom left, as the pointer). Element sizes are in canvas
// units; one unit is ScaleFactor() pixels:
//   ConstantPixelSize      ScaleFactor() = scaleFactor
//   ScaleWithScreenSize    blends the width ratio and the height ratio to the reference
//                          resolution geometrically: matchWidthOrHeight 0 follows the width,
//                          1 the height, 0.5 both equally.
// Canvases draw (and take touches) by sortingOrder, lower first; equal orders in the order they
// were enabled. A canvas under another canvas is part of its parent's tree: it draws in
// hierarchy order there and its own sorting order and scaling do not apply.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
SMK_ENUM(CanvasScaleMode, "Engine.UI.CanvasScaleMode", ConstantPixelSize, ScaleWithScreenSize)

class Canvas : public Behaviour {
  SMK_CLASS(Canvas, Behaviour)
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;
  bool ignoreSafeArea = false;

  // Pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  RectTransform* rectTransform() const;
  // No enabled canvas above it.
  bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is a root).
  Canvas* rootCanvas();

  // Sizes and places this root canvas for the current screen, then lays out its tree.
  void UpdateLayout();

  // The nearest enabled canvas at or above `o`, or null.
  static Canvas* Find(const SceneObject* o);
  // Enabled root canvases, lowest sorting order first.
  static std::vector<Canvas*> RootsInDrawOrder();
  // The same into `out` (replaced), for code that runs every frame.
  static void RootsInDrawOrder(std::vector<Canvas*>& out);
  // Lays out every canvas now (world positions of elements are right after this).
  static void ForceUpdateCanvases();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  uint64_t enableSerial_ = 0;
};

}  // namespace engine
