#pragma once
// What a camera's render list becomes on the GPU: the draw calls in order, with the state each
// one needs. Opaque mesh renderers drawing the same mesh with the same material are one
// instanced call (so are skinned renderers whose mesh does not bend); opaque draws are grouped by material, so a material is set once for all of
// its meshes. Transparent renderers keep the list's order (back to front) and draw one by one.
//
// The plan is plain data, built the same with or without a GPU context: the window front end
// draws it, the headless one only counts it (the frame statistics of --stats).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RendererComponent;

enum class DrawKind : uint8_t { Mesh, Skinned, Line, Particles, Text };

struct DrawCall {
  DrawKind kind = DrawKind::Mesh;
  const RendererComponent* renderer = nullptr;  // the one drawn (Mesh: the first instance)
  const Mesh* mesh = nullptr;                    // Mesh, Skinned
  const Material* material = nullptr;            // Mesh, Skinned: the sub-mesh's material
  int submesh = 0;
  size_t firstInstance = 0, instanceCount = 1;   // Mesh: range of RenderPlan::instances
  size_t triangles = 0;                          // all instances together
  bool transparent = false;
  bool receiveShadows = true;   // Mesh, Skinned: the renderers' flag (a call's all agree)
  bool programChange = false;   // the call switches shader program
  bool materialChange = false;  // the call sets material uniforms (and shadow receiving) and texture
  bool blendChange = false;     // the call switches blending, depth writes or culling
};

struct RenderPlan {
  std::vector<DrawCall> calls;
  std::vector<const RendererComponent*> instances;  // per instanced call, its renderers in a row
  int stateChanges = 0;  // program, material and blend switches over all calls
  size_t triangles = 0;

  void Clear();
};

// Builds the plan of `list` (a camera's render list, see Renderer::BuildRenderList).
void BuildRenderPlan(const std::vector<RendererComponent*>& list, RenderPlan& plan);

}  // namespace engine
