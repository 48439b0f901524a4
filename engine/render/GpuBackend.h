#pragma once
// Engine-internal: the OpenGL side of the renderer. Only the render module includes this.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Texture;
class Mesh;
class Material;
class Camera;
class RendererComponent;
struct RenderPlan;
struct RenderStats;
}  // namespace engine

namespace engine::gpu {

struct Batch2D {
  const Texture* texture = nullptr;
  Rect clip;
  size_t first = 0, count = 0;
};

bool Init(std::string* error);
void Shutdown();
bool Ready();
// Drops GPU copies of meshes and textures that no longer exist.
void CollectGarbage();

// Clears the whole back buffer; called once per frame before the cameras.
void BeginFrame(int screenW, int screenH);
// Draws the plan of the camera's render list (and, for the frame's first clearing camera, the
// shadow map from it, counted in stats); false when the camera's viewport is empty.
bool DrawCamera(const Camera& camera, const RenderPlan& plan, RenderStats& stats);
bool ReadBackBuffer(std::vector<uint8_t>& rgbaTopFirst, int& w, int& h);

void DrawBatches2D(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches, int screenW, int screenH);

}  // namespace engine::gpu
