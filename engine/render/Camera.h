#pragma once
// Cameras: what part of the screen they draw to (viewport), which layers they see (culling
// mask), the projection, and the screen <-> world conversions game code uses for aiming.
//
// All conversions are plain math on Screen::width/height and the camera's transform, so the
// headless and window front ends give identical rays for identical screen sizes.
//
// Screen points are pixels with the origin at the bottom-left corner of the whole screen; a
// camera with a viewport maps the screen position inside its own pixel rectangle (a point
// outside it still gives a ray, extrapolated, as callers expect when aiming near a banner).
//
// Drawing order: enabled cameras draw in ascending `depth` (ties: the order they were
// enabled). Clear flags decide what a camera wipes inside its viewport before drawing; a
// second camera with DepthOnly draws over the first (the weapon overlay camera).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Numbers as the templates store them.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
SMK_ENUM(CameraClearFlags, "Engine.CameraClearFlags", Skybox, SolidColor, Depth, Nothing)

class Camera : public Behaviour {
  SMK_CLASS(Camera, Behaviour)
 public:
  Camera();

  // Serialised settings (field names as templates write them).
  float fieldOfView = 60;     // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};      // normalised viewport
  float depth = 0;
  int cullingMask = -1;       // bit n: layer n is drawn (-1: every layer)
  // Skybox: a sky from backgroundColor (deeper at the top, lighter or the fog's colour at the
  // horizon) behind everything, and fog and distant haze fade into it; SolidColor: flat.
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units

  // The first enabled camera (in enabling order) whose object is tagged "MainCamera"; null if none.
  static Camera* main();
  // Every enabled camera in drawing order.
  static std::vector<Camera*> AllInDrawOrder();
  // The same into `out` (replaced), for code that runs every frame.
  static void AllInDrawOrder(std::vector<Camera*>& out);

  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u); }
  void SetCullingMask(uint32_t mask) { cullingMask = static_cast<int>(mask); }
  uint32_t cullingMaskBits() const { return static_cast<uint32_t>(cullingMask); }

  // Viewport in pixels (the normalised rect clipped to [0,1] times the screen size).
  Rect pixelRect() const;
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  float aspect() const;

  // A ray from the near plane through a screen pixel (z of the point is ignored).
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  Ray ScreenPointToRay(Vec2 p) const { return ScreenPointToRay(Vec3{p.x, p.y, 0}); }
  // Screen pixel (x, y) and z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Viewport coordinates: (0,0) bottom-left of this camera's rect, (1,1) top-right.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Ray ViewportPointToRay(Vec3 viewport) const;

  Mat4 worldToCameraMatrix() const;  // view matrix (camera scale ignored)
  Mat4 projectionMatrix() const;     // OpenGL clip space, z in [-1, 1]

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  uint64_t enableOrder_ = 0;
};

}  // namespace engine
