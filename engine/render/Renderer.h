#pragma once
// The draw system: every frame (Phase::Render) each enabled camera, in depth order, draws the
// renderers its culling mask lets through, then the overlay passes run (the UI), all into the
// back buffer the platform presents.
//
// Without a GPU context (headless front end, tests) nothing is drawn, but render lists can still
// be built and inspected: BuildRenderList tells which renderers a camera would draw and in what
// order, from the same rules the window uses.
//
// GPU resources (meshes, textures, shaders) are made lazily on first draw and dropped when
// their asset is gone; InitGpu must run with a current OpenGL 3.3 core context, ShutdownGpu
// before that context is destroyed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RendererComponent;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int renderers = 0;  // renderers drawn (summed over cameras)
  int particles = 0;
  int stateChanges = 0;  // shader program, material and blend switches
  int64_t triangles = 0;
  int instanced = 0;  // mesh renderers drawn in a call with others (one mesh, one material)
  int shadowDrawCalls = 0;  // of the shadow map (window only: headless has none)
};

class Renderer {
 public:
  // Passes drawn after every camera, in registration order (use Draw2D inside). Returns an id
  // for RemoveOverlayPass. Passes survive World resets; remove them when their owner goes.
  static int AddOverlayPass(std::function<void()> pass);
  static void RemoveOverlayPass(int id);

  // What a camera would draw this frame: active, enabled renderers on layers in its culling
  // mask that have something to draw, opaque ones first (front to back), then transparent ones
  // (by sorting order, then back to front).
  static std::vector<RendererComponent*> BuildRenderList(const Camera& camera);
  // The same into `out` (cleared first); every frame's drawing uses this one and keeps its vectors.
  static void BuildRenderList(const Camera& camera, std::vector<RendererComponent*>& out);

  // GPU side (window front end) ------------------------------------------------------
  static bool InitGpu(std::string* error = nullptr);
  static void ShutdownGpu();
  static bool HasGpu();
  // Draws one frame now (the Phase::Render system calls this; safe without a GPU).
  static void RenderFrame();
  // The back buffer as RGBA rows, top row first (as image files want). False without a GPU.
  static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // Writes the back buffer as PNG. False (and *error) without a GPU or on write failure.
  static bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  static const RenderStats& LastFrameStats();
  // Without a GPU context frames are not drawn; with this on they are still planned, so that
  // LastFrameStats tells what a window would have drawn (off by default: it costs time).
  static void SetPlanWithoutGpu(bool on);
  // The renderer's frame hook is registered on first use; modules that create renderers call
  // this so drawing happens without anyone remembering to.
  static void EnsureRegistered();
};

}  // namespace engine
